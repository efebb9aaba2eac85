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
    // A reply's model as its request named it; empty when unknown (older replies, user messages).
    QString model {};

    // A new message with a fresh random id.
    static ChatMessage make(ChatRole role, const QString &content, std::optional<TokenUsage> usage = {});

    bool operator==(const ChatMessage &) const = default;

    QJsonObject toJson() const;
    static std::optional<ChatMessage> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using ChatMessages = QList<ChatMessage>;
