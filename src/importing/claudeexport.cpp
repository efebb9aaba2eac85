/*
 * Turns each conversation of the export into the application's own form, keeping messages in the
 * order the file lists them. readConversation goes through them once; messageText builds the text
 * of one, hands its thinking back through the reasoning argument and adds to the history's count
 * of parts it could only note. Messages without a known sender or without text are counted and
 * left out.
 */
#include "claudeexport.h"

#include "importids.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

namespace {

const QString service = QStringLiteral("claude");

QString problemAt(qsizetype index, const QString &what)
{
    return QCoreApplication::translate("ClaudeExport", "conversation %1: %2").arg(index + 1).arg(what);
}

// Reads times with or without milliseconds. A missing or unreadable time gives none, and the
// caller then tries the other one.
std::optional<Timestamp> isoTime(const QJsonValue &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return Timestamp::fromDateTime(time);
}

// Underscores become spaces: "tool_use" gives "[tool use not imported]".
QString blockNote(const QString &type)
{
    QString kind = type;
    kind.replace(u'_', u' ');
    return QCoreApplication::translate("ClaudeExport", "[%1 not imported]").arg(kind);
}

// The message's text: its text blocks when it has content blocks, else its "text". Thinking
// blocks go to reasoning.
QString messageText(const QJsonObject &message, int &nonTextParts, QString &reasoning)
{
    QStringList pieces;
    const QJsonArray blocks = message.value(QStringLiteral("content")).toArray();
    for (const QJsonValue &value : blocks) {
        const QJsonObject block = value.toObject();
        const QString type = block.value(QStringLiteral("type")).toString();
        if (type == QStringLiteral("text")) {
            if (const QString text = block.value(QStringLiteral("text")).toString(); !text.isEmpty())
                pieces.append(text);
        } else if (type == QStringLiteral("thinking")) {
            const QString thought = block.value(QStringLiteral("thinking")).toString();
            // Thoughts are joined by newlines and an empty one adds nothing: "a", an empty thought
            // and "b" give two lines, not three.
            reasoning += reasoning.isEmpty() || thought.isEmpty() ? thought : u'\n' + thought;
        } else {
            pieces.append(blockNote(type.isEmpty() ? QStringLiteral("block") : type));
            ++nonTextParts;
        }
    }
    // "text" is read when there are no blocks at all, so the same text is not taken twice. A
    // message with thinking blocks alone and no files therefore has no text, and the caller counts
    // it as empty.
    if (blocks.isEmpty())
        pieces.append(message.value(QStringLiteral("text")).toString());
    for (const QString &key : {QStringLiteral("attachments"), QStringLiteral("files")}) {
        for (const QJsonValue &value : message.value(key).toArray()) {
            const QString name = value.toObject().value(QStringLiteral("file_name")).toString();
            pieces.append(name.isEmpty()
                              ? QCoreApplication::translate("ClaudeExport", "[file not imported]")
                              : QCoreApplication::translate("ClaudeExport", "[file not imported: %1]").arg(name));
            ++nonTextParts;
        }
    }
    // An empty "text" beside an attached file would otherwise put a blank line above the file's
    // note.
    pieces.removeAll(QString());
    return pieces.join(u'\n');
}

std::optional<Conversation> readConversation(const QJsonValue &value, qsizetype index, ImportedHistory &history,
                                             QString *problem)
{
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !object.value(QStringLiteral("chat_messages")).isArray()) {
        *problem = problemAt(index, QCoreApplication::translate("ClaudeExport", "\"chat_messages\" is not an array"));
        return std::nullopt;
    }
    // Without a uuid, the name and creation time identify the conversation, so reading the same
    // file again builds the same export id.
    QString exportId = object.value(QStringLiteral("uuid")).toString();
    if (exportId.isEmpty())
        exportId = object.value(QStringLiteral("name")).toString() + u'@'
            + object.value(QStringLiteral("created_at")).toString();
    Conversation conversation;
    conversation.id = ImportIds::fromExport(service, exportId);

    const QJsonArray messages = object.value(QStringLiteral("chat_messages")).toArray();
    // The index counts skipped messages too, so an id made from it follows the position in the
    // file: if the third message has no uuid, its id is made from the export id and "#2".
    for (qsizetype m = 0; m < messages.size(); ++m) {
        const QJsonObject message = messages.at(m).toObject();
        const QString sender = message.value(QStringLiteral("sender")).toString();
        std::optional<ChatRole> role;
        if (sender == QStringLiteral("human"))
            role = ChatRole::user;
        else if (sender == QStringLiteral("assistant"))
            role = ChatRole::assistant;
        // Any sender other than the two above is counted as a tool message.
        if (!role) {
            ++history.toolMessages;
            continue;
        }
        QString reasoning;
        // Reasoning starts empty for each message, while nonTextParts runs on across the whole
        // history.
        const QString text = messageText(message, history.nonTextParts, reasoning);
        if (text.trimmed().isEmpty()) {
            ++history.emptyMessages;
            continue;
        }
        QString messageId = message.value(QStringLiteral("uuid")).toString();
        if (messageId.isEmpty())
            messageId = exportId + u'#' + QString::number(m);
        ChatMessage imported;
        imported.id = ImportIds::fromExport(service, messageId);
        imported.role = *role;
        imported.content = text;
        if (*role == ChatRole::assistant)
            imported.reasoning = reasoning;
        conversation.messages.append(imported);
    }

    const QString title = object.value(QStringLiteral("name")).toString().trimmed();
    // A blank name is replaced by a title derived from the messages, so they must be filled by
    // now.
    conversation.title = !title.isEmpty()
        ? title
        : Conversation::derivedTitle(conversation.messages).value_or(Conversation::newChatTitle);
    const auto created = isoTime(object.value(QStringLiteral("created_at")));
    const auto updated = isoTime(object.value(QStringLiteral("updated_at")));
    // Each time stands in for the other; with neither, both are a default Timestamp.
    conversation.createdAt = created.value_or(updated.value_or(Timestamp {}));
    conversation.updatedAt = updated.value_or(conversation.createdAt);
    return conversation;
}

} // namespace

namespace ClaudeExport {

// Tests the first element for the key alone; readConversation checks that it holds an array, for
// each conversation it is given.
bool recognises(const QJsonArray &conversations)
{
    return !conversations.isEmpty() && conversations.first().toObject().contains(QStringLiteral("chat_messages"));
}

ImportReading read(const QJsonArray &conversations, const ImportProgress &progress)
{
    return readEach(conversations, progress, readConversation);
}

} // namespace ClaudeExport
