#pragma once

#include "chatrole.h"
#include "tokenusage.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One message of a conversation. An assistant reply's content grows while it streams.
struct ChatMessage
{
    QUuid id;
    ChatRole role = ChatRole::user;
    QString content;
    std::optional<TokenUsage> usage;
    // The other versions of this message (a regenerated reply, an edited user message), each
    // with what followed it: a path starting at this message's place. Empty when it has none.
    QList<QList<ChatMessage>> otherVersions;
    // Where this message stands among all its versions, from 0 to otherVersions.size().
    qsizetype versionIndex = 0;
    // The provider cut the reply at its token limit; Continue can carry it on.
    bool cutForLength = false;

    // A new message with a fresh random id.
    static ChatMessage make(ChatRole role, const QString &content, std::optional<TokenUsage> usage = {});

    // Member by member; written out because a defaulted one cannot see through the nested versions.
    bool operator==(const ChatMessage &other) const;

    // Versions are written only when there are any, under "versions" (an array of paths, each
    // an array of messages) and "versionIndex"; the cut is "ending": "length".
    QJsonObject toJson() const;
    static std::optional<ChatMessage> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using ChatMessages = QList<ChatMessage>;
