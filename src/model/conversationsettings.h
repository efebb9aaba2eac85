#pragma once

#include "conversationparameters.h"

#include <QString>

// What a conversation sends with every turn besides its messages.
struct ConversationSettings
{
    // Empty when none; sent only when it holds more than white space.
    QString systemPrompt;
    ConversationParameters parameters;

    bool isEmpty() const { return systemPrompt.isEmpty() && parameters.isEmpty(); }
    bool operator==(const ConversationSettings &) const = default;
};
