/*
 * Turns a chat message into JSON and back, along with the tree of alternative versions that can
 * hang from it. toJson() and fromJson() recurse through the version paths, so a nested message has
 * the same form as a top-level one. Reading goes through one JsonRead per message that remembers
 * failure, so several fields are read in a row and ok() is checked afterwards. readVersions() runs
 * last, on a message whose other fields were accepted, and a bad message deep in a path makes the
 * outermost one unreadable too.
 */
#include "chatmessage.h"

#include "jsonread.h"

namespace {

// The stored versions of one message. "messages" holds the shown path, so a reader that knows
// nothing of versions sees a plain conversation; a message of it (or of a version) with other
// versions carries "versions", an array of paths, each an array of messages: that other version of
// the message and what followed it, whose messages may carry versions in turn. "versionIndex"
// (0 to the number of paths, 0 when absent) is where the shown message stands among all of them,
// in the order they were made. The nesting is bounded by the JSON reader's own depth limit.
bool readVersions(JsonRead &read, ChatMessage &message, QString *error)
{
    const QString key = QStringLiteral("versions");
    // Without "versions" the message keeps its defaults, no other versions and index 0, and a
    // stray "versionIndex" is not looked at.
    if (!read.optionalValue(key))
        return true;
    const QJsonArray versions = read.array(key);
    for (qsizetype v = 0; read.ok() && v < versions.size(); ++v) {
        const QString versionPath = read.pathOf(key) + QStringLiteral("[%1]").arg(v);
        // A path starts with the other version of this very message, so an empty one would offer a
        // version with nothing to show.
        if (!versions.at(v).isArray() || versions.at(v).toArray().isEmpty()) {
            read.fail(key, QStringLiteral("[%1] is not a non-empty array of messages").arg(v));
            return false;
        }
        const QJsonArray pathArray = versions.at(v).toArray();
        ChatMessages path;
        for (qsizetype i = 0; i < pathArray.size(); ++i) {
            // This recurses, since fromJson() calls readVersions() for the nested message. The
            // position is added to the path: the first message of the second version is reported
            // under "[1][0]" after the key. The nested call is handed the same error string, so a
            // failure is passed on without another report.
            auto item = ChatMessage::fromJson(pathArray.at(i), versionPath + QStringLiteral("[%1]").arg(i), error);
            if (!item)
                return false;
            path.append(std::move(*item));
        }
        message.otherVersions.append(std::move(path));
    }
    // Read after the paths because their number sets the upper limit. With two other versions
    // there are three places: 0, 1 and 2 are accepted, and 3 is refused.
    const std::optional<qint64> index = read.optionalInteger(QStringLiteral("versionIndex"));
    if (!read.ok())
        return false;
    if (index.value_or(0) < 0 || index.value_or(0) > message.otherVersions.size()) {
        read.fail(QStringLiteral("versionIndex"),
                  QStringLiteral("is not between 0 and %1").arg(message.otherVersions.size()));
        return false;
    }
    message.versionIndex = index.value_or(0);
    return true;
}

} // namespace

ChatMessage ChatMessage::make(ChatRole role, const QString &content, std::optional<TokenUsage> usage)
{
    // The remaining fields keep their defaults. Because the id is random, two messages made from
    // the same text still compare unequal.
    ChatMessage message;
    message.id = QUuid::createUuid();
    message.role = role;
    message.content = content;
    message.usage = std::move(usage);
    return message;
}

bool ChatMessage::operator==(const ChatMessage &other) const
{
    return id == other.id && role == other.role && content == other.content && usage == other.usage
        && otherVersions == other.otherVersions && versionIndex == other.versionIndex && reasoning == other.reasoning
        && thinkingSignature == other.thinkingSignature && redactedThinking == other.redactedThinking
        && thinkingSeconds == other.thinkingSeconds && ending == other.ending && attachments == other.attachments;
}

QJsonObject ChatMessage::toJson() const
{
    // These three are written even when the content is empty, because fromJson() reads them with
    // the readers for required keys.
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("role"), Role::rawValue(role)},
        {QStringLiteral("content"), content},
    };
    // Optional values are tested for presence and strings for emptiness. A measured time of 0
    // seconds is therefore written, while an empty string leaves no key.
    if (usage)
        object.insert(QStringLiteral("usage"), usage->toJson());
    if (!model.isEmpty())
        object.insert(QStringLiteral("model"), model);
    if (!reasoning.isEmpty())
        object.insert(QStringLiteral("reasoning"), reasoning);
    if (!thinkingSignature.isEmpty())
        object.insert(QStringLiteral("thinkingSignature"), thinkingSignature);
    if (!redactedThinking.isEmpty())
        object.insert(QStringLiteral("redactedThinking"), QJsonArray::fromStringList(redactedThinking));
    if (thinkingSeconds)
        object.insert(QStringLiteral("thinkingSeconds"), *thinkingSeconds);
    if (ending)
        object.insert(QStringLiteral("ending"), Ending::rawValue(*ending));
    if (!attachments.isEmpty()) {
        QJsonArray list;
        for (const Attachment &attachment : attachments)
            list.append(attachment.toJson());
        object.insert(QStringLiteral("attachments"), list);
    }
    // The index goes out only together with the paths, matching readVersions(), which ignores it
    // when there are none. Calling toJson() on each message of a path writes its own versions too.
    if (!otherVersions.isEmpty()) {
        QJsonArray versions;
        for (const ChatMessages &path : otherVersions) {
            QJsonArray pathArray;
            for (const ChatMessage &message : path)
                pathArray.append(message.toJson());
            versions.append(pathArray);
        }
        object.insert(QStringLiteral("versions"), versions);
        object.insert(QStringLiteral("versionIndex"), versionIndex);
    }
    return object;
}

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    ChatMessage message;
    message.id = read.uuid(QStringLiteral("id"));
    const QString role = read.string(QStringLiteral("role"));
    message.content = read.string(QStringLiteral("content"));
    // The role is checked only while the reads so far have succeeded, so a failed read is not
    // followed by a second complaint about an unknown role.
    if (read.ok()) {
        if (const auto parsed = Role::fromRawValue(role))
            message.role = *parsed;
        else
            read.fail(QStringLiteral("role"), QStringLiteral("\"%1\" is not a role").arg(role));
    }
    // Usage may be absent, but usage that is present and malformed fails the message instead of
    // being dropped. Its decoder gets the error string and the full path, so nothing is added
    // here.
    if (const auto usage = read.optionalValue(QStringLiteral("usage"))) {
        message.usage = TokenUsage::fromJson(*usage, read.pathOf(QStringLiteral("usage")), error);
        if (!message.usage)
            return std::nullopt;
    }
    message.model = read.optionalString(QStringLiteral("model"));
    message.reasoning = read.optionalString(QStringLiteral("reasoning"));
    message.thinkingSignature = read.optionalString(QStringLiteral("thinkingSignature"));
    message.redactedThinking = read.optionalStringList(QStringLiteral("redactedThinking"));
    message.thinkingSeconds = read.optionalInteger(QStringLiteral("thinkingSeconds"));
    // Unlike the role, the result is taken as it comes: no failure is raised here for an ending
    // that is not recognised.
    message.ending = Ending::fromRawValue(read.optionalString(QStringLiteral("ending")));
    if (read.optionalValue(QStringLiteral("attachments")))
        message.attachments = read.records<Attachment>(QStringLiteral("attachments"));
    // Must come before readVersions(), whose loop and final check rely on a reader that has not
    // failed already.
    if (!read.ok())
        return std::nullopt;
    if (!readVersions(read, message, error))
        return std::nullopt;
    return message;
}
