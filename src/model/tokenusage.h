#pragma once

#include <QJsonObject>
#include <optional>

// Token counts a provider reported for one reply; an absent count was not reported.
// totalTokens is the provider's own figure, never computed here.
struct TokenUsage
{
    // Counts in wire order; the later ones are rarer and may be left out.
    TokenUsage(std::optional<qint64> prompt = {}, std::optional<qint64> completion = {},
               std::optional<qint64> total = {}, std::optional<qint64> reasoning = {})
        : promptTokens(prompt)
        , completionTokens(completion)
        , totalTokens(total)
        , reasoningTokens(reasoning)
    { }

    std::optional<qint64> promptTokens;
    std::optional<qint64> completionTokens;
    std::optional<qint64> totalTokens;
    // Of the completion tokens, those spent reasoning.
    std::optional<qint64> reasoningTokens;

    bool operator==(const TokenUsage &) const = default;

    // Each count the later report carries replaces this one's; the others stay (the Anthropic
    // wire reports input and output tokens in separate events).
    TokenUsage mergedWith(const TokenUsage &later) const;

    // Only the counts present are written; no count gives {}.
    QJsonObject toJson() const;
    static std::optional<TokenUsage> fromJson(const QJsonValue &value, const QString &path, QString *error);
};
