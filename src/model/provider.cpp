/*
 * Converts a provider to and from its stored JSON, supplies the preset templates and checks keys
 * for control characters. Reading goes through one JsonRead, so a record is returned only when all
 * its fields pass; otherwise the caller gets nothing and the error names the first bad field.
 */
#include "provider.h"

#include "jsonread.h"

#include <QJsonArray>

#include <algorithm>

const QList<Provider> &Provider::presets()
{
    // The ids are random and made on the first call: they stay the same for this run and differ in
    // the next, so a preset's id can't identify it across runs.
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
    // An empty key passes, since it holds no character to refuse.
    return std::none_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Writes apiKey exactly as the struct holds it, so the caller decides beforehand which key, if
// any, reaches the output.
QJsonObject Provider::toJson() const
{
    return {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("wire"), Wire::rawValue(wire)},
        {QStringLiteral("baseURL"), baseURL},
        {QStringLiteral("model"), model},
        {QStringLiteral("cachedModels"), QJsonArray::fromStringList(cachedModels)},
        {QStringLiteral("apiKey"), apiKey},
    };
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
    // These two may be absent or null and then stay empty, but a wrong type still fails the
    // record.
    provider.cachedModels = read.optionalStringList(QStringLiteral("cachedModels"));
    provider.apiKey = read.optionalString(QStringLiteral("apiKey"));
    // The wire text is translated only once the other fields have passed, so a missing "model" is
    // reported before an unknown wire.
    if (read.ok()) {
        if (const auto parsed = Wire::fromRawValue(wire))
            provider.wire = *parsed;
        else
            read.fail(QStringLiteral("wire"), QStringLiteral("\"%1\" is not a wire").arg(wire));
    }
    if (!read.ok())
        return std::nullopt;
    return provider;
}
