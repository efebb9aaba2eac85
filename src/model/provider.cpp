#include "provider.h"

#include "jsonread.h"

#include <QJsonArray>

#include <algorithm>

const QList<Provider> &Provider::presets()
{
    static const QList<Provider> list {
        {QUuid::createUuid(),
         QStringLiteral("Groq"),
         ProviderWire::openAI,
         QStringLiteral("https://api.groq.com/openai/v1"),
         QStringLiteral("llama-3.3-70b-versatile"),
         {},
         {}},
        {QUuid::createUuid(),
         QStringLiteral("OpenAI"),
         ProviderWire::openAI,
         QStringLiteral("https://api.openai.com/v1"),
         QStringLiteral("gpt-4o-mini"),
         {},
         {}},
        {QUuid::createUuid(),
         QStringLiteral("Anthropic"),
         ProviderWire::anthropic,
         QStringLiteral("https://api.anthropic.com/v1"),
         QStringLiteral("claude-3-5-sonnet-latest"),
         {},
         {}},
        {QUuid::createUuid(), QStringLiteral("Custom (OpenAI-compatible)"), ProviderWire::openAI, {}, {}, {}, {}},
    };
    return list;
}

bool Provider::isSendableKey(const QString &key)
{
    return std::none_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QJsonObject Provider::toJson() const
{
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("wire"), Wire::rawValue(wire)},
        {QStringLiteral("baseURL"), baseURL},
        {QStringLiteral("model"), model},
        {QStringLiteral("cachedModels"), QJsonArray::fromStringList(cachedModels)},
        {QStringLiteral("apiKey"), apiKey},
    };
    if (!conversationDefaults.isEmpty()) {
        QJsonObject defaults;
        if (!conversationDefaults.systemPrompt.isEmpty())
            defaults.insert(QStringLiteral("systemPrompt"), conversationDefaults.systemPrompt);
        if (!conversationDefaults.parameters.isEmpty())
            defaults.insert(QStringLiteral("parameters"), conversationDefaults.parameters.toJson());
        object.insert(QStringLiteral("conversationDefaults"), defaults);
    }
    return object;
}

std::optional<Provider> Provider::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    Provider provider;
    provider.id = read.uuid(QStringLiteral("id"));
    provider.name = read.string(QStringLiteral("name"));
    const QString wire = read.string(QStringLiteral("wire"));
    provider.baseURL = read.string(QStringLiteral("baseURL"));
    provider.model = read.string(QStringLiteral("model"));
    provider.cachedModels = read.optionalStringList(QStringLiteral("cachedModels"));
    provider.apiKey = read.optionalString(QStringLiteral("apiKey"));
    if (read.ok()) {
        if (const auto parsed = Wire::fromRawValue(wire))
            provider.wire = *parsed;
        else
            read.fail(QStringLiteral("wire"), QStringLiteral("\"%1\" is not a wire").arg(wire));
    }
    if (const auto defaults = read.optionalValue(QStringLiteral("conversationDefaults")); defaults && read.ok()) {
        const QString defaultsPath = read.pathOf(QStringLiteral("conversationDefaults"));
        JsonRead inner(*defaults, defaultsPath, error);
        provider.conversationDefaults.systemPrompt = inner.optionalString(QStringLiteral("systemPrompt"));
        if (const auto parameters = inner.optionalValue(QStringLiteral("parameters")); parameters && inner.ok()) {
            const auto decoded
                = ConversationParameters::fromJson(*parameters, inner.pathOf(QStringLiteral("parameters")), error);
            if (!decoded)
                return std::nullopt;
            provider.conversationDefaults.parameters = *decoded;
        }
        if (!inner.ok())
            return std::nullopt;
    }
    if (!read.ok())
        return std::nullopt;
    return provider;
}
