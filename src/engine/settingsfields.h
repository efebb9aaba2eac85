#pragma once

#include "model/conversationsettings.h"

#include <QString>
#include <optional>

// The text fields of an editor of a system prompt and parameters, and the settings they say.
// An empty number field is unset; numbers are read in the C locale, as the wires write them.
struct SettingsFields
{
    QString systemPrompt;
    QString temperature;
    QString topP;
    QString maxTokens;
    QString thinkingBudget;
    // 0 leaves the provider's default; then the entries of ConversationParameters::reasoningEfforts().
    int effortIndex = 0;

    static SettingsFields of(const ConversationSettings &settings);
    // None, with the first problem as a sentence (a field that is not a number, or a value the
    // wire refuses), when the fields cannot be saved.
    std::optional<ConversationSettings> parse(ProviderWire wire, QString *problem) const;
};
