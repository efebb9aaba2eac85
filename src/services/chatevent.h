#pragma once

#include "model/tokenusage.h"

#include <QString>

// What a reply stream delivers: a piece of reply text, a piece of the model's reasoning (shown
// apart from the answer), token counts the provider reported, a piece of the signature that
// comes with the reasoning, a block of reasoning the provider sent only as opaque data, or the
// provider's word that the reply stopped at its token limit.
struct ChatEvent
{
    enum class Kind { delta, usage, reasoning, signature, redactedThinking, cutForLength };

    Kind kind = Kind::delta;
    QString text; // delta, reasoning, signature, redactedThinking
    TokenUsage usage; // usage

    static ChatEvent makeDelta(const QString &text) { return {Kind::delta, text, {}}; }
    static ChatEvent makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage}; }
    static ChatEvent makeReasoning(const QString &text) { return {Kind::reasoning, text, {}}; }
    static ChatEvent makeSignature(const QString &text) { return {Kind::signature, text, {}}; }
    static ChatEvent makeRedactedThinking(const QString &data) { return {Kind::redactedThinking, data, {}}; }
    static ChatEvent makeCutForLength() { return {Kind::cutForLength, {}, {}}; }

    bool operator==(const ChatEvent &) const = default;
};
