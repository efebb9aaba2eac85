#pragma once

#include "model/tokenusage.h"

#include <QString>
#include <optional>

// The token-usage text of a reply's header: "12↑ 34↓ · 46 tokens" when both counts are known,
// otherwise "46 tokens". The total is the provider's own when reported, else prompt + completion
// (then shown only when at least 1). Empty when no label is due.
namespace UsageLabel {
QString text(const std::optional<TokenUsage> &usage);
}
