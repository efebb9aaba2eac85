#pragma once

#include <QJsonObject>
#include <optional>

// Token counts a provider reported for one reply; an absent count was not reported.
// totalTokens is the provider's own figure, never computed here.
struct TokenUsage
{
    std::optional<qint64> promptTokens;
    std::optional<qint64> completionTokens;
    std::optional<qint64> totalTokens;

    bool operator==(const TokenUsage &) const = default;

    // Each count the later report carries replaces this one's; the others stay (the Anthropic
    // wire reports input and output tokens in separate events).
    TokenUsage mergedWith(const TokenUsage &later) const;

    // Only the counts present are written; no count gives {}.
    QJsonObject toJson() const;
    static std::optional<TokenUsage> fromJson(const QJsonValue &value, const QString &path, QString *error);
};
