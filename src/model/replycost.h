#pragma once

#include "chatmessage.h"
#include "modelprice.h"
#include "provider.h"
#include "tokenusage.h"

#include <QString>
#include <optional>

// What a reply cost at the user's prices: input tokens times the input price plus output tokens
// times the output price, each per million. A side whose price is above zero needs its count:
// without it the cost is unknown rather than understated. No usage or no price: unknown.
namespace ReplyCost {
std::optional<double> of(const std::optional<TokenUsage> &usage, const std::optional<ModelPrice> &price);
// The sum over the replies whose cost is known; none when no reply's is.
std::optional<double> total(const ChatMessages &messages, const ModelPrices &prices);
// Every provider's prices in one book: a model priced by several takes the first one's.
ModelPrices pricesOf(const Providers &providers);
// The label of one reply; empty when its cost is not known.
QString labelOf(const ChatMessage &message, const ModelPrices &prices);
// "≈ $0.0021": two significant digits below a dollar, cents above; "≈ $0.00" for nothing.
QString label(double cost);
} // namespace ReplyCost
