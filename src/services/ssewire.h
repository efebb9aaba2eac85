#pragma once

#include "model/providerwire.h"
#include "model/tokenusage.h"

#include <QString>
#include <optional>

// How each wire streams a reply as server-sent events: one line of the body to what it carries.
// Pure and lenient: a line it cannot use carries nothing, and nothing here fails.
class SseWire
{
public:
    // What one stream line carries. An error is a provider's error event inside a 2xx reply; a
    // usage report in the same chunk comes with it, to be delivered before the error.
    struct Parsed
    {
        enum class Kind { nothing, delta, usage, end, error };
        Kind kind = Kind::nothing;
        QString text; // delta text, or the error message
        TokenUsage usage; // usage
        std::optional<TokenUsage> usageBeforeError; // error
        // Any kind: the provider says the reply stopped at its token limit.
        bool cutForLength = false;
        bool operator==(const Parsed &) const = default;

        static Parsed makeDelta(const QString &text) { return {Kind::delta, text, {}, {}}; }
        static Parsed makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage, {}}; }
        static Parsed makeEnd() { return {Kind::end, {}, {}, {}}; }
        static Parsed makeError(const QString &message, std::optional<TokenUsage> usage = {})
        {
            return {Kind::error, message, {}, usage};
        }
    };

    static Parsed parseSSELine(const QString &line, ProviderWire wire);
};
