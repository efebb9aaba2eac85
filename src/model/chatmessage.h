#pragma once

#include "attachment.h"
#include "chatrole.h"
#include "replyending.h"
#include "tokenusage.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One message of a conversation. An assistant reply's content grows while it streams; a
// reasoning model's thinking grows apart from it, in reasoning.
struct ChatMessage
{
    QUuid id;
    ChatRole role = ChatRole::user;
    QString content;
    std::optional<TokenUsage> usage;
    // A reply's model as its request named it; empty when unknown (older replies, user messages).
    QString model {};
    // The model's reasoning before its answer; empty when none came.
    QString reasoning;
    // The signature the Anthropic wire sent with the thinking; empty when none.
    QString thinkingSignature;
    // The opaque data of thinking the provider sent encrypted, block by block, never shown.
    QStringList redactedThinking;
    // How long the model reasoned, in whole seconds; none when not measured.
    std::optional<qint64> thinkingSeconds;
    // How the reply ended when that was not its normal end.
    std::optional<ReplyEnding> ending;
    // Files sent with a user message, in the order they were added.
    Attachments attachments;
    // The other versions of this message (a regenerated reply, an edited user message), each
    // with what followed it: a path starting at this message's place. Empty when it has none.
    QList<QList<ChatMessage>> otherVersions;
    // Where this message stands among all its versions, from 0 to otherVersions.size().
    qsizetype versionIndex = 0;

    // A new message with a fresh random id.
    static ChatMessage make(ChatRole role, const QString &content, std::optional<TokenUsage> usage = {});

    // Member by member; written out because a defaulted one cannot see through the nested versions.
    bool operator==(const ChatMessage &other) const;

    // The keys beyond id, role and content (and usage) are written only when set;
    // versions under "versions" (an array of paths, each an array of messages) and "versionIndex".
    QJsonObject toJson() const;
    static std::optional<ChatMessage> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using ChatMessages = QList<ChatMessage>;
