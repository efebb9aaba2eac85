#pragma once

#include "model/tokenusage.h"

#include <QString>

// What a reply stream delivers: a piece of reply text, or token counts the provider reported.
struct ChatEvent
{
    enum class Kind { delta, usage };

    Kind kind = Kind::delta;
    QString text; // delta
    TokenUsage usage; // usage

    static ChatEvent makeDelta(const QString &text) { return {Kind::delta, text, {}}; }
    static ChatEvent makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage}; }

    bool operator==(const ChatEvent &) const = default;
};
