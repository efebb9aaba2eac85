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
    // What one stream line carries. A delta holds a piece of the answer (text), of the model's
    // reasoning (reasoning), or both, reasoning first. An error is a provider's error event inside
    // a 2xx reply; a usage report in the same chunk comes with it, to be delivered before the
    // error. A signature belongs to the thinking before it; redacted thinking is opaque data.
    // stopReason is the provider's word for why the reply ended (finish_reason, stop_reason), on
    // whatever line carries it: its presence is the OpenAI-compatible wire's end marker.
    struct Parsed
    {
        enum class Kind { nothing, delta, usage, end, error, signature, redactedThinking };
        Kind kind = Kind::nothing;
        QString text; // delta text, the error message, the signature or the redacted data
        TokenUsage usage; // usage
        std::optional<TokenUsage> usageBeforeError; // error
        QString reasoning; // delta
        QString stopReason;
        // Any kind: the provider says the reply stopped at its token limit.
        bool cutForLength = false;
        bool operator==(const Parsed &) const = default;

        static Parsed makeDelta(const QString &text, const QString &reasoning = {})
        {
            return {Kind::delta, text, {}, {}, reasoning, {}, false};
        }
        static Parsed makeReasoning(const QString &reasoning) { return makeDelta({}, reasoning); }
        static Parsed makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage, {}, {}, {}, false}; }
        static Parsed makeEnd() { return {Kind::end, {}, {}, {}, {}, {}, false}; }
        static Parsed makeError(const QString &message, std::optional<TokenUsage> usage = {})
        {
            return {Kind::error, message, {}, usage, {}, {}, false};
        }
        static Parsed makeSignature(const QString &signature)
        {
            return {Kind::signature, signature, {}, {}, {}, {}, false};
        }
        static Parsed makeRedactedThinking(const QString &data)
        {
            return {Kind::redactedThinking, data, {}, {}, {}, {}, false};
        }
        // The same with the reason the reply ended; `lengthWord` is the wire's word for its token limit.
        Parsed withStopReason(const QString &reason, const QString &lengthWord = QStringLiteral("length")) const
        {
            Parsed copy = *this;
            copy.stopReason = reason;
            copy.cutForLength = !reason.isEmpty() && reason == lengthWord;
            return copy;
        }
    };

    static Parsed parseSSELine(const QString &line, ProviderWire wire);
};
