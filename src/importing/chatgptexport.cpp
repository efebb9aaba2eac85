#include "chatgptexport.h"

#include "importids.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace {

const QString service = QStringLiteral("chatgpt");

QString problemAt(qsizetype index, const QString &what)
{
    return QCoreApplication::translate("ChatGptExport", "conversation %1: %2").arg(index + 1).arg(what);
}

std::optional<Timestamp> unixTime(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return Timestamp {value.toDouble() - double(Timestamp::referenceUnixSeconds)};
}

// The node ids from the root to the node the export shows; a broken parent chain (a cycle, a
// parent that is not in the mapping) ends the walk where it breaks.
QStringList shownPath(const QJsonObject &mapping, const QString &currentNode)
{
    QString node = currentNode;
    if (!mapping.contains(node)) {
        // No usable end: from a root, follow the newest (last) child down.
        node.clear();
        for (auto it = mapping.begin(); it != mapping.end(); ++it) {
            const QString parent = it.value().toObject().value(QStringLiteral("parent")).toString();
            if (parent.isEmpty() || !mapping.contains(parent)) {
                node = it.key();
                break;
            }
        }
        for (QSet<QString> seen; !node.isEmpty() && !seen.contains(node);) {
            seen.insert(node);
            const QJsonArray children = mapping.value(node).toObject().value(QStringLiteral("children")).toArray();
            const QString next = children.isEmpty() ? QString() : children.last().toString();
            if (next.isEmpty() || !mapping.contains(next))
                break;
            node = next;
        }
    }
    QStringList path;
    QSet<QString> seen;
    while (!node.isEmpty() && mapping.contains(node) && !seen.contains(node)) {
        seen.insert(node);
        path.prepend(node);
        node = mapping.value(node).toObject().value(QStringLiteral("parent")).toString();
    }
    return path;
}

enum class Kept { message, dropped, tool, empty };

struct ReadMessage
{
    Kept kept = Kept::dropped;
    ChatMessage message;
    int nonTextParts = 0;
};

QString partNote(const QJsonObject &part)
{
    const QString type = part.value(QStringLiteral("content_type")).toString();
    if (type.contains(QStringLiteral("image")))
        return QCoreApplication::translate("ChatGptExport", "[image not imported]");
    if (type.contains(QStringLiteral("audio")))
        return QCoreApplication::translate("ChatGptExport", "[audio not imported]");
    return QCoreApplication::translate("ChatGptExport", "[attachment not imported]");
}

ReadMessage readMessage(const QString &nodeId, const QJsonObject &message)
{
    ReadMessage read;
    if (message.isEmpty())
        return read;
    const QJsonObject metadata = message.value(QStringLiteral("metadata")).toObject();
    const QString role = message.value(QStringLiteral("author")).toObject().value(QStringLiteral("role")).toString();
    const QJsonObject content = message.value(QStringLiteral("content")).toObject();
    const QString contentType = content.value(QStringLiteral("content_type")).toString();
    const bool hidden = metadata.value(QStringLiteral("is_visually_hidden_from_conversation")).toBool();
    std::optional<ChatRole> chatRole = Role::fromRawValue(role);
    if (!chatRole) {
        read.kept = Kept::tool;
        return read;
    }
    if (hidden && *chatRole == ChatRole::system)
        return read;
    const QString recipient = message.value(QStringLiteral("recipient")).toString(QStringLiteral("all"));
    const bool chatContent = contentType.isEmpty() || contentType == QStringLiteral("text")
        || contentType == QStringLiteral("multimodal_text");
    if (recipient != QStringLiteral("all") || !chatContent) {
        // Calls to tools and what they show (code, browsing, ...) have no place in a chat.
        read.kept = *chatRole == ChatRole::system ? Kept::dropped : Kept::tool;
        return read;
    }
    QStringList pieces;
    for (const QJsonValue &part : content.value(QStringLiteral("parts")).toArray()) {
        if (part.isString()) {
            if (!part.toString().isEmpty())
                pieces.append(part.toString());
        } else if (part.isObject()) {
            pieces.append(partNote(part.toObject()));
            ++read.nonTextParts;
        }
    }
    const QString text = pieces.join(u'\n');
    if (text.trimmed().isEmpty()) {
        read.kept = *chatRole == ChatRole::system ? Kept::dropped : Kept::empty;
        return read;
    }
    const QString id = message.value(QStringLiteral("id")).toString(nodeId);
    read.kept = Kept::message;
    read.message = ChatMessage {ImportIds::fromExport(service, id), *chatRole, text, std::nullopt};
    return read;
}

std::optional<Conversation> readConversation(const QJsonValue &value, qsizetype index, ImportedHistory &history,
                                             QString *problem)
{
    if (!value.isObject()) {
        *problem = problemAt(index, QCoreApplication::translate("ChatGptExport", "not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    if (!object.value(QStringLiteral("mapping")).isObject()) {
        *problem = problemAt(index, QCoreApplication::translate("ChatGptExport", "\"mapping\" is not an object"));
        return std::nullopt;
    }
    const QJsonObject mapping = object.value(QStringLiteral("mapping")).toObject();
    const auto created = unixTime(object.value(QStringLiteral("create_time")));
    const auto updated = unixTime(object.value(QStringLiteral("update_time")));

    QString exportId = object.value(QStringLiteral("conversation_id")).toString();
    if (exportId.isEmpty())
        exportId = object.value(QStringLiteral("id")).toString();
    if (exportId.isEmpty()) // still stable across imports of the same file
        exportId = object.value(QStringLiteral("title")).toString() + u'@'
            + QString::number(object.value(QStringLiteral("create_time")).toDouble(), 'g', 17);

    Conversation conversation;
    conversation.id = ImportIds::fromExport(service, exportId);
    const QStringList path = shownPath(mapping, object.value(QStringLiteral("current_node")).toString());
    const QSet<QString> onPath(path.begin(), path.end());
    for (const QString &node : path) {
        const ReadMessage read
            = readMessage(node, mapping.value(node).toObject().value(QStringLiteral("message")).toObject());
        history.nonTextParts += read.nonTextParts;
        switch (read.kept) {
        case Kept::message:
            conversation.messages.append(read.message);
            break;
        case Kept::tool:
            ++history.toolMessages;
            break;
        case Kept::empty:
            ++history.emptyMessages;
            break;
        case Kept::dropped:
            break;
        }
    }
    for (auto it = mapping.begin(); it != mapping.end(); ++it) {
        if (onPath.contains(it.key()))
            continue;
        if (readMessage(it.key(), it.value().toObject().value(QStringLiteral("message")).toObject()).kept
            == Kept::message)
            ++history.otherBranchMessages;
    }

    const QString title = object.value(QStringLiteral("title")).toString().trimmed();
    conversation.title = !title.isEmpty()
        ? title
        : Conversation::derivedTitle(conversation.messages).value_or(Conversation::newChatTitle);
    conversation.createdAt = created.value_or(updated.value_or(Timestamp {}));
    conversation.updatedAt = updated.value_or(conversation.createdAt);
    return conversation;
}

} // namespace

namespace ChatGptExport {

bool recognises(const QJsonArray &conversations)
{
    return !conversations.isEmpty() && conversations.first().toObject().contains(QStringLiteral("mapping"));
}

ImportReading read(const QJsonArray &conversations, const ImportProgress &progress)
{
    ImportReading reading;
    ImportedHistory history;
    history.conversations.reserve(conversations.size());
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        if (progress && !progress(i, conversations.size())) {
            reading.cancelled = true;
            return reading;
        }
        auto conversation = readConversation(conversations.at(i), i, history, &reading.problem);
        if (!conversation)
            return reading;
        history.conversations.append(std::move(*conversation));
    }
    reading.history = std::move(history);
    return reading;
}

} // namespace ChatGptExport
