#pragma once

#include "providerwire.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// How a conversation asks its replies to be made; each value is unset unless the user set it, and
// an unset value leaves the provider's own default. What one wire refuses (a temperature above 1
// on the Anthropic wire, say) is never sent there: acceptedBy() drops it, problemFor() names it.
struct ConversationParameters
{
    std::optional<double> temperature;
    std::optional<double> topP;
    std::optional<qint64> maxTokens;
    // One of reasoningEfforts(); empty when unset. Other stored words are kept but not sent.
    QString reasoningEffort;
    std::optional<qint64> thinkingBudget;

    static QStringList reasoningEfforts();
    // The Anthropic wire's smallest thinking budget.
    static constexpr qint64 minThinkingBudget = 1024;

    bool isEmpty() const { return *this == ConversationParameters(); }
    bool operator==(const ConversationParameters &) const = default;

    // A copy without the values the wire would refuse.
    ConversationParameters acceptedBy(ProviderWire wire) const;
    // The first value the wire would refuse, as a sentence for the editor; empty when none.
    QString problemFor(ProviderWire wire) const;

    // Only the values set are written; none gives {}.
    QJsonObject toJson() const;
    static std::optional<ConversationParameters> fromJson(const QJsonValue &value, const QString &path, QString *error);
};
