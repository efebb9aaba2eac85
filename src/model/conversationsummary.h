#pragma once

#include "conversation.h"

// What the sidebar and the store's list need of a conversation without its messages. The store
// keeps one per conversation; the messages are decoded from the file only when asked for.
struct ConversationSummary
{
    QUuid id;
    QString title;
    std::optional<QUuid> providerID;
    Timestamp createdAt;
    Timestamp updatedAt;
    qsizetype messageCount = 0;
    bool pinned = false;
    std::optional<QUuid> folderID {};

    static ConversationSummary of(const Conversation &conversation);

    bool operator==(const ConversationSummary &) const = default;
};

using ConversationSummaries = QList<ConversationSummary>;
