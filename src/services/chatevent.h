#pragma once

#include "model/tokenusage.h"

#include <QString>

// What a reply stream delivers: a piece of reply text, token counts the provider reported, or
// the provider's word that the reply stopped at its token limit.
struct ChatEvent
{
    enum class Kind { delta, usage, cutForLength };

    Kind kind = Kind::delta;
    QString text; // delta
    TokenUsage usage; // usage

    static ChatEvent makeDelta(const QString &text) { return {Kind::delta, text, {}}; }
    static ChatEvent makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage}; }
    static ChatEvent makeCutForLength() { return {Kind::cutForLength, {}, {}}; }

    bool operator==(const ChatEvent &) const = default;
};
