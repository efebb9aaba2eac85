#include "chatmessage.h"

#include "jsonread.h"

ChatMessage ChatMessage::make(ChatRole role, const QString &content, std::optional<TokenUsage> usage)
{
    ChatMessage message;
    message.id = QUuid::createUuid();
    message.role = role;
    message.content = content;
    message.usage = std::move(usage);
    return message;
}

QJsonObject ChatMessage::toJson() const
{
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("role"), Role::rawValue(role)},
        {QStringLiteral("content"), content},
    };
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
    return object;
}

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    ChatMessage message;
    message.id = read.uuid(QStringLiteral("id"));
    const QString role = read.string(QStringLiteral("role"));
    message.content = read.string(QStringLiteral("content"));
    if (read.ok()) {
        if (const auto parsed = Role::fromRawValue(role))
            message.role = *parsed;
        else
            read.fail(QStringLiteral("role"), QStringLiteral("\"%1\" is not a role").arg(role));
    }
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
    message.ending = Ending::fromRawValue(read.optionalString(QStringLiteral("ending")));
    if (!read.ok())
        return std::nullopt;
    return message;
}
