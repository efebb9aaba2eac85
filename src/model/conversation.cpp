/*
 * Creates conversations, derives their titles and converts them to and from JSON. The messages are
 * handed to ChatMessage and the parameters to ConversationParameters, and a failure in either
 * fails the whole conversation. Optional settings are written only when set, and the matching
 * optional reads in fromJson() accept their absence, so a key added to one side needs its
 * counterpart on the other.
 */
#include "conversation.h"

#include "jsonread.h"
#include "text/texttrim.h"

#include <QTextBoundaryFinder>

namespace {

// Boundaries are positions in UTF-16 units, so an emoji made of several units counts as one and is
// not cut in half. With "abc" and a count of 2 the finder gives 1, then 2, and "ab" is returned.
// With a count of 48 it runs out after 3 and answers -1, which returns the text whole.
QString firstGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int kept = 0; kept < count; ++kept) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace

Conversation Conversation::make(std::optional<QUuid> providerID, Timestamp now)
{
    Conversation conversation;
    conversation.id = QUuid::createUuid();
    conversation.title = newChatTitle;
    conversation.providerID = providerID;
    // Both times come from the same value, so a new conversation has equal creation and update
    // times.
    conversation.createdAt = now;
    conversation.updatedAt = now;
    return conversation;
}

std::optional<QString> Conversation::derivedTitle(const ChatMessages &messages)
{
    // Only the first user message is considered: if it is blank, a later one with text does not
    // supply the title.
    const auto firstUser
        = std::find_if(messages.begin(), messages.end(), [](const ChatMessage &m) { return m.role == ChatRole::user; });
    if (firstUser == messages.end())
        return std::nullopt;
    // Trimming comes before line feeds are replaced, so those at the ends vanish instead of
    // becoming spaces. Inner ones are replaced one for one: two in a row become two spaces.
    QString text = TextTrim::whitespaceAndNewlines(firstUser->content);
    if (text.isEmpty())
        return std::nullopt;
    text.replace(u'\n', u' ');
    return firstGraphemes(text, 48);
}

QJsonObject Conversation::toJson() const
{
    QJsonArray messageArray;
    for (const ChatMessage &message : messages)
        messageArray.append(message.toJson());
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("title"), title},
        {QStringLiteral("messages"), messageArray},
        {QStringLiteral("createdAt"), createdAt.secondsSinceReference},
        {QStringLiteral("updatedAt"), updatedAt.secondsSinceReference},
    };
    if (providerID)
        object.insert(QStringLiteral("providerID"), JsonRead::uuidString(*providerID));
    if (!systemPrompt.isEmpty())
        object.insert(QStringLiteral("systemPrompt"), systemPrompt);
    if (!parameters.isEmpty())
        object.insert(QStringLiteral("parameters"), parameters.toJson());
    if (pinned)
        object.insert(QStringLiteral("pinned"), true);
    if (folderID)
        object.insert(QStringLiteral("folderID"), JsonRead::uuidString(*folderID));
    return object;
}

std::optional<Conversation> Conversation::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    Conversation conversation;
    conversation.id = read.uuid(QStringLiteral("id"));
    conversation.title = read.string(QStringLiteral("title"));
    conversation.providerID = read.optionalUuid(QStringLiteral("providerID"));
    conversation.messages = read.records<ChatMessage>(QStringLiteral("messages"));
    conversation.createdAt = read.timestamp(QStringLiteral("createdAt"));
    conversation.updatedAt = read.timestamp(QStringLiteral("updatedAt"));
    conversation.systemPrompt = read.optionalString(QStringLiteral("systemPrompt"));
    conversation.pinned = read.optionalBool(QStringLiteral("pinned"));
    conversation.folderID = read.optionalUuid(QStringLiteral("folderID"));
    // Parameters are decoded only if the reads above succeeded, as their decoder is handed the
    // same error string and could otherwise report over an earlier problem.
    if (const auto parameters = read.optionalValue(QStringLiteral("parameters")); parameters && read.ok()) {
        const auto decoded
            = ConversationParameters::fromJson(*parameters, read.pathOf(QStringLiteral("parameters")), error);
        if (!decoded)
            return std::nullopt;
        conversation.parameters = *decoded;
    }
    // Catches a failure in the reads above, which do not stop at the first one; the half-filled
    // conversation is then discarded.
    if (!read.ok())
        return std::nullopt;
    return conversation;
}
