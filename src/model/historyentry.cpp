/*
 * Parses what bytes() returns into a conversation; a failed read and JSON that is no object give
 * none.
 */
#include "historyentry.h"

#include <QJsonDocument>

std::optional<Conversation> HistoryEntry::decoded() const
{
    const auto encoded = bytes();
    if (!encoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*encoded);
    if (!document.isObject())
        return std::nullopt;
    return Conversation::fromJson(document.object(), QString(), nullptr);
}
