/*
 * Merges two usage reports and converts a report to and from JSON, keeping an absent count apart
 * from a zero one throughout. toJson() and fromJson() share the same four key names, which must
 * change together.
 */
#include "tokenusage.h"

#include "jsonread.h"

TokenUsage TokenUsage::mergedWith(const TokenUsage &later) const
{
    // Presence decides, not the value: a later count of 0 replaces an earlier 100.
    return {later.promptTokens ? later.promptTokens : promptTokens,
            later.completionTokens ? later.completionTokens : completionTokens,
            later.totalTokens ? later.totalTokens : totalTokens,
            later.reasoningTokens ? later.reasoningTokens : reasoningTokens};
}

QJsonObject TokenUsage::toJson() const
{
    QJsonObject object;
    if (promptTokens)
        object.insert(QStringLiteral("promptTokens"), *promptTokens);
    if (completionTokens)
        object.insert(QStringLiteral("completionTokens"), *completionTokens);
    if (totalTokens)
        object.insert(QStringLiteral("totalTokens"), *totalTokens);
    if (reasoningTokens)
        object.insert(QStringLiteral("reasoningTokens"), *reasoningTokens);
    return object;
}

std::optional<TokenUsage> TokenUsage::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    TokenUsage usage;
    usage.promptTokens = read.optionalInteger(QStringLiteral("promptTokens"));
    usage.completionTokens = read.optionalInteger(QStringLiteral("completionTokens"));
    usage.totalTokens = read.optionalInteger(QStringLiteral("totalTokens"));
    usage.reasoningTokens = read.optionalInteger(QStringLiteral("reasoningTokens"));
    // Checked once after the four reads, so the caller gets either a whole usage or none.
    if (!read.ok())
        return std::nullopt;
    return usage;
}
