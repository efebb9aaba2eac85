#pragma once

#include "chatmessage.h"
#include "conversationsettings.h"
#include "timestamp.h"

#include <QJsonObject>
#include <QUuid>
#include <optional>

// One stored conversation. providerID names the provider selected when it was created.
struct Conversation
{
    QUuid id;
    QString title;
    std::optional<QUuid> providerID;
    ChatMessages messages;
    Timestamp createdAt;
    Timestamp updatedAt;
    // Written only when set, so a conversation without them reads as before.
    QString systemPrompt;
    ConversationParameters parameters;
    // Kept at the top of the sidebar; "pinned" is written only when true.
    bool pinned = false;
    // The folder it is filed in (Folder::id); none when it is in no folder. An id no folder has
    // any more reads as none where folders are shown.
    std::optional<QUuid> folderID {};

    static inline const QString newChatTitle = QStringLiteral("New Chat");

    // A fresh conversation titled "New Chat", created and updated at `now`.
    static Conversation make(std::optional<QUuid> providerID, Timestamp now = Timestamp::now());

    // The first user message, trimmed, line feeds as spaces, cut to 48 user-perceived characters;
    // none when there is no user message or the first one is blank.
    static std::optional<QString> derivedTitle(const ChatMessages &messages);

    ConversationSettings settings() const { return {systemPrompt, parameters}; }

    bool operator==(const Conversation &) const = default;

    QJsonObject toJson() const;
    static std::optional<Conversation> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using Conversations = QList<Conversation>;
