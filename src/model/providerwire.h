#pragma once

#include <QList>
#include <QString>
#include <optional>

// The two wire protocols a provider's endpoint may speak. The raw value is the JSON form.
enum class ProviderWire { openAI, anthropic };

namespace Wire {
QList<ProviderWire> allCases();
QString rawValue(ProviderWire wire);
std::optional<ProviderWire> fromRawValue(const QString &raw);
// What the provider editor's wire picker shows.
QString displayLabel(ProviderWire wire);
} // namespace Wire
