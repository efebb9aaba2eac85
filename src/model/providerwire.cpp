/*
 * Converts a wire to its stored text and its picker label; fromRawValue inverts rawValue by trying
 * each of allCases, matching case exactly.
 */
#include "providerwire.h"

namespace Wire {

QList<ProviderWire> allCases()
{
    return {ProviderWire::openAI, ProviderWire::anthropic};
}

QString rawValue(ProviderWire wire)
{
    // Whatever is not openAI becomes "anthropic", so a third wire needs its own branch here.
    return wire == ProviderWire::openAI ? QStringLiteral("openAI") : QStringLiteral("anthropic");
}

std::optional<ProviderWire> fromRawValue(const QString &raw)
{
    for (ProviderWire wire : allCases()) {
        if (rawValue(wire) == raw)
            return wire;
    }
    return std::nullopt;
}

QString displayLabel(ProviderWire wire)
{
    return wire == ProviderWire::openAI ? QStringLiteral("OpenAI-compatible") : QStringLiteral("Anthropic");
}

} // namespace Wire
