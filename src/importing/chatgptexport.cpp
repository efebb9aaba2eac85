/*
 * Turns each conversation of the export from a tree of nodes into a line of messages with
 * versions. readConversation checks the shape and fills the fields; MessageTree does the
 * flattening in two steps. Its constructor reads the nodes and marks the shown branch, then
 * messages() walks down from the roots, with pathAt choosing among siblings and pathFrom adding
 * what follows the chosen one. Counts of what was left out go to the ImportedHistory passed along
 * by reference.
 */
#include "chatgptexport.h"

#include "importids.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace {

const QString service = QStringLiteral("chatgpt");

QString problemAt(qsizetype index, const QString &what)
{
    return QCoreApplication::translate("ChatGptExport", "conversation %1: %2").arg(index + 1).arg(what);
}

// Shifts Unix seconds to Timestamp's own zero point and keeps fractions: a value equal to
// referenceUnixSeconds becomes 0. A null, missing or string time gives none, so the caller can
// fall back.
std::optional<Timestamp> unixTime(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return Timestamp {value.toDouble() - double(Timestamp::referenceUnixSeconds)};
}

// What becomes of a node: message enters the tree, tool and empty are counted in the history,
// dropped goes without a count.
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
    // Hiding drops system prompts alone; a hidden user or assistant message goes on to the checks
    // below.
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
    // Whitespace alone counts as empty, yet kept text is stored untrimmed. A message with nothing
    // but an image is kept, because its note is text.
    if (text.trimmed().isEmpty()) {
        read.kept = *chatRole == ChatRole::system ? Kept::dropped : Kept::empty;
        return read;
    }
    const QString id = message.value(QStringLiteral("id")).toString(nodeId);
    read.kept = Kept::message;
    read.message.id = ImportIds::fromExport(service, id);
    read.message.role = *chatRole;
    read.message.content = text;
    return read;
}

// The message tree of one conversation with the nodes that bring no message (tool calls, hidden
// system prompts, empty replies) taken out: their children hang on their parent instead.
class MessageTree
{
public:
    // Reads and counts the nodes of every branch, shown or not. Nodes without a message stay out
    // of m_messages, which is how the walk later knows to pass through them.
    MessageTree(const QJsonObject &mapping, const QString &currentNode, ImportedHistory &history)
        : m_mapping(mapping)
    {
        for (auto it = mapping.begin(); it != mapping.end(); ++it) {
            ReadMessage read = readMessage(it.key(), it.value().toObject().value(QStringLiteral("message")).toObject());
            history.nonTextParts += read.nonTextParts;
            if (read.kept == Kept::tool)
                ++history.toolMessages;
            else if (read.kept == Kept::empty)
                ++history.emptyMessages;
            else if (read.kept == Kept::message)
                m_messages.insert(it.key(), read.message);
        }
        // The branch the service showed: every node from current_node up to the root.
        QSet<QString> seen;
        // Ends at the first parent the mapping does not hold, or at a node already seen, so a
        // cycle of parents cannot loop forever. An unknown current_node leaves m_shown empty, and
        // pathAt then takes the last sibling everywhere.
        for (QString node = currentNode; mapping.contains(node) && !seen.contains(node); node = parentOf(node)) {
            seen.insert(node);
            m_shown.insert(node);
        }
    }

    // The conversation's messages: the shown branch, each other branch kept as a version of the
    // message where it leaves the shown one.
    ChatMessages messages()
    {
        QStringList roots;
        for (auto it = m_mapping.begin(); it != m_mapping.end(); ++it) {
            // A node with a broken parent link is a root too. Several roots are treated as
            // siblings, and a mapping without any root gives no messages.
            if (!m_mapping.contains(parentOf(it.key())))
                roots.append(it.key());
        }
        return pathAt(withMessages(roots));
    }

private:
    QString parentOf(const QString &node) const
    {
        return m_mapping.value(node).toObject().value(QStringLiteral("parent")).toString();
    }

    // The nearest nodes with a message at or below these, in the order the export made them.
    QStringList withMessages(const QStringList &nodes)
    {
        QStringList found;
        for (const QString &node : nodes) {
            if (!m_mapping.contains(node) || m_visited.contains(node))
                continue; // a broken or cyclic mapping ends where it breaks
            m_visited.insert(node);
            // The search stops at a message; pathFrom looks below it later. If a question's child
            // is a tool call with two replies under it, the search from the question's children
            // finds those two replies.
            if (m_messages.contains(node)) {
                found.append(node);
                continue;
            }
            QStringList children;
            for (const QJsonValue &child : m_mapping.value(node).toObject().value(QStringLiteral("children")).toArray())
                children.append(child.toString());
            found += withMessages(children);
        }
        return found;
    }

    // Starts from the children because the node itself is already in m_visited and would be
    // skipped.
    QStringList childrenWithMessages(const QString &node)
    {
        QStringList children;
        for (const QJsonValue &child : m_mapping.value(node).toObject().value(QStringLiteral("children")).toArray())
            children.append(child.toString());
        return withMessages(children);
    }

    // One place of a path: the shown sibling (else the newest) with what follows it, the other
    // siblings as its other versions.
    ChatMessages pathAt(const QStringList &siblings)
    {
        if (siblings.isEmpty())
            return {};
        qsizetype shown = siblings.size() - 1;
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            if (m_shown.contains(siblings.at(i))) {
                shown = i;
                break;
            }
        }
        // Walked before the other siblings, so a node listed under several of them goes to the
        // shown path. pathFrom puts the node's own message first, so path.first() exists.
        ChatMessages path = pathFrom(siblings.at(shown));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            if (i != shown)
                path.first().otherVersions.append(pathFrom(siblings.at(i)));
        }
        // The position among all siblings, the shown one included: for a, b, c with b shown,
        // otherVersions holds the paths of a and c, and the index is 1.
        path.first().versionIndex = shown;
        return path;
    }

    ChatMessages pathFrom(const QString &node)
    {
        ChatMessages path {m_messages.value(node)};
        path += pathAt(childrenWithMessages(node));
        return path;
    }

    // Refers to the caller's object, which must outlive the tree.
    const QJsonObject &m_mapping;
    QHash<QString, ChatMessage> m_messages;
    QSet<QString> m_shown;
    // Shared by the whole walk and not cleared, so messages() gives its result once; a second call
    // would find the roots visited and return nothing.
    QSet<QString> m_visited;
};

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
    conversation.messages
        = MessageTree(mapping, object.value(QStringLiteral("current_node")).toString(), history).messages();

    const QString title = object.value(QStringLiteral("title")).toString().trimmed();
    // Must come after the messages are filled, since a blank title is derived from them.
    conversation.title = !title.isEmpty()
        ? title
        : Conversation::derivedTitle(conversation.messages).value_or(Conversation::newChatTitle);
    // Either time stands in for the other: with update_time alone, both fields get it. With
    // neither, both are a default Timestamp.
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
    return readEach(conversations, progress, readConversation);
}

} // namespace ChatGptExport
