/*
 * Supplies the ready-made providers and converts a provider to and from its stored JSON record.
 * fromJson() reads the fields through one JsonRead, which holds on to the first failure, so most
 * fields need no check of their own and the result is judged at the end. Prices, default settings
 * and parameters are nested records with their own readers, and their failures have to be passed
 * on by hand. toJson() leaves out optional parts that are empty, which fromJson() reads back as
 * the defaults.
 */
#include "provider.h"

#include "jsonread.h"

#include "proxyaddress.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Every call draws a new random id, so a preset's id holds only for the current run and can't be
// used to recognise it in stored data.
Provider preset(const QString &name, ProviderWire wire, const QString &baseURL, const QString &model,
                bool noKey = false)
{
    Provider provider;
    provider.id = QUuid::createUuid();
    provider.name = name;
    provider.wire = wire;
    provider.baseURL = baseURL;
    provider.model = model;
    provider.noKey = noKey;
    return provider;
}

// A header that could never be sent is refused where it comes in rather than dropped later.
void readHeaders(JsonRead &read, ExtraHeaders *headers)
{
    // Absent and null both leave the headers empty, as does a failure earlier in the record.
    const auto value = read.optionalValue(QStringLiteral("headers"));
    if (!value)
        return;
    if (!value->isObject()) {
        read.fail(QStringLiteral("headers"), QStringLiteral("expected an object"));
        return;
    }
    const QJsonObject names = value->toObject();
    for (auto it = names.begin(); it != names.end(); ++it) {
        // toString() gives an empty text for a value that isn't a string, so whatever problem()
        // says about it would mislead. The type is therefore tested again below when the message
        // is chosen.
        const QString problem = ExtraHeader::problem(it.key(), it.value().toString());
        if (!it.value().isString() || !problem.isEmpty()) {
            read.fail(QStringLiteral("headers"), it.value().isString() ? problem : QStringLiteral("expected strings"));
            // Headers inserted before the bad one stay in the map. That does no harm, as the
            // failed read makes fromJson() discard the provider.
            return;
        }
        headers->insert(it.key(), it.value().toString());
    }
}

} // namespace

const QList<Provider> &Provider::presets()
{
    using enum ProviderWire;
    // Built on the first call and shared after that, so the returned reference stays valid and the
    // ids stay the same between calls. Empty braces leave a URL or model blank.
    static const QList<Provider> list {
        preset(QStringLiteral("Groq"), openAI, QStringLiteral("https://api.groq.com/openai/v1"),
               QStringLiteral("llama-3.3-70b-versatile")),
        preset(QStringLiteral("OpenAI"), openAI, QStringLiteral("https://api.openai.com/v1"),
               QStringLiteral("gpt-4o-mini")),
        preset(QStringLiteral("Anthropic"), anthropic, QStringLiteral("https://api.anthropic.com/v1"),
               QStringLiteral("claude-3-5-sonnet-latest")),
        preset(QStringLiteral("Custom (OpenAI-compatible)"), openAI, {}, {}),
        // Local servers: the model is picked from the list they report.
        preset(QStringLiteral("Ollama (local)"), openAI, QStringLiteral("http://localhost:11434/v1"), {}, true),
        preset(QStringLiteral("LM Studio (local)"), openAI, QStringLiteral("http://localhost:1234/v1"), {}, true),
        preset(QStringLiteral("llama.cpp server (local)"), openAI, QStringLiteral("http://localhost:8080/v1"), {},
               true),
        preset(QStringLiteral("OpenRouter"), openAI, QStringLiteral("https://openrouter.ai/api/v1"),
               QStringLiteral("openai/gpt-4o-mini")),
        preset(QStringLiteral("Google Gemini"), openAI,
               QStringLiteral("https://generativelanguage.googleapis.com/v1beta/openai"),
               QStringLiteral("gemini-2.0-flash")),
        preset(QStringLiteral("DeepSeek"), openAI, QStringLiteral("https://api.deepseek.com/v1"),
               QStringLiteral("deepseek-chat")),
        preset(QStringLiteral("Mistral"), openAI, QStringLiteral("https://api.mistral.ai/v1"),
               QStringLiteral("mistral-small-latest")),
        preset(QStringLiteral("xAI"), openAI, QStringLiteral("https://api.x.ai/v1"), QStringLiteral("grok-2-latest")),
    };
    return list;
}

std::optional<ModelPrice> Provider::priceOf(const QString &model) const
{
    // The model name must match exactly, case included. Returning nothing keeps "no price entered"
    // apart from a price of 0.
    const auto found = prices.constFind(model);
    if (found == prices.constEnd())
        return std::nullopt;
    return *found;
}

bool Provider::isSendableKey(const QString &key)
{
    // A line feed is in this category, so "abc" followed by one is refused, while a plain space is
    // not. An empty key passes, because it holds no character to object to; whether a key is
    // needed is for needsKey() to say.
    return std::none_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QJsonObject Provider::toJson() const
{
    // These keys are written even when their values are empty. fromJson() requires id, name, wire,
    // baseURL and model, so a provider with no model chosen must store an empty string and not
    // leave the key out.
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("wire"), Wire::rawValue(wire)},
        {QStringLiteral("baseURL"), baseURL},
        {QStringLiteral("model"), model},
        {QStringLiteral("cachedModels"), QJsonArray::fromStringList(cachedModels)},
        {QStringLiteral("apiKey"), apiKey},
    };
    // Written only when set, so older readers see the record they know.
    if (noKey)
        object.insert(QStringLiteral("noKey"), true);
    if (!headers.isEmpty()) {
        QJsonObject names;
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            names.insert(it.key(), it.value());
        object.insert(QStringLiteral("headers"), names);
    }
    if (!proxy.isEmpty())
        object.insert(QStringLiteral("proxy"), proxy);
    // One entry per model, each an object with its input and output price.
    if (!prices.isEmpty()) {
        QJsonObject models;
        for (auto it = prices.cbegin(); it != prices.cend(); ++it)
            models.insert(it.key(), it->toJson());
        object.insert(QStringLiteral("prices"), models);
    }
    // The two parts are left out separately, so a provider with only a system prompt stores no
    // parameters key.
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
    // After a failure the reads below return empty values and can't replace the first message, so
    // no check is needed between them.
    provider.id = read.uuid(QStringLiteral("id"));
    provider.name = read.string(QStringLiteral("name"));
    const QString wire = read.string(QStringLiteral("wire"));
    provider.baseURL = read.string(QStringLiteral("baseURL"));
    provider.model = read.string(QStringLiteral("model"));
    provider.cachedModels = read.optionalStringList(QStringLiteral("cachedModels"));
    provider.apiKey = read.optionalString(QStringLiteral("apiKey"));
    // After a failure the wire text may be empty only because nothing was read, so it is parsed
    // only while all is well.
    if (read.ok()) {
        if (const auto parsed = Wire::fromRawValue(wire))
            provider.wire = *parsed;
        else
            read.fail(QStringLiteral("wire"), QStringLiteral("\"%1\" is not a wire").arg(wire));
    }
    if (const auto noKey = read.optionalValue(QStringLiteral("noKey"))) {
        if (noKey->isBool())
            provider.noKey = noKey->toBool();
        else
            read.fail(QStringLiteral("noKey"), QStringLiteral("expected true or false"));
    }
    readHeaders(read, &provider.headers);
    // The proxy is checked on loading, so one that ProxyAddress finds a problem with makes the
    // whole record fail. The type is tested first, since toString() would turn a number into an
    // empty string.
    if (const auto proxy = read.optionalValue(QStringLiteral("proxy"))) {
        provider.proxy = proxy->toString();
        if (!proxy->isString())
            read.fail(QStringLiteral("proxy"), QStringLiteral("expected a string"));
        else if (const QString problem = ProxyAddress::problem(provider.proxy); !problem.isEmpty())
            read.fail(QStringLiteral("proxy"), problem);
    }
    if (const auto prices = read.optionalValue(QStringLiteral("prices"))) {
        // Empty when the value isn't an object, so the loop below then has nothing to do.
        const QJsonObject models = prices->toObject();
        if (!prices->isObject())
            read.fail(QStringLiteral("prices"), QStringLiteral("expected an object"));
        // Stops at the first bad price. Its message joins the model's name and the field, as in
        // "prices.m1: input: expected a number of at least 0", after the record's own path if it
        // has one.
        for (auto it = models.begin(); read.ok() && it != models.end(); ++it) {
            QString problem;
            if (const auto price = ModelPrice::fromJson(it.value(), &problem))
                provider.prices.insert(it.key(), *price);
            else
                read.fail(QStringLiteral("prices.") + it.key(), problem);
        }
    }
    // The inner reader has its own ok state but writes to the same error string. Without the
    // read.ok() test, a problem in the defaults could overwrite the earlier message that came
    // first.
    if (const auto defaults = read.optionalValue(QStringLiteral("conversationDefaults")); defaults && read.ok()) {
        const QString defaultsPath = read.pathOf(QStringLiteral("conversationDefaults"));
        JsonRead inner(*defaults, defaultsPath, error);
        provider.conversationDefaults.systemPrompt = inner.optionalString(QStringLiteral("systemPrompt"));
        if (const auto parameters = inner.optionalValue(QStringLiteral("parameters")); parameters && inner.ok()) {
            const auto decoded
                = ConversationParameters::fromJson(*parameters, inner.pathOf(QStringLiteral("parameters")), error);
            // The parameters' own reader reports to error directly, and neither JsonRead learns of
            // it. Without this return the provider would be accepted with default parameters.
            if (!decoded)
                return std::nullopt;
            provider.conversationDefaults.parameters = *decoded;
        }
        // A failure of the inner reader doesn't reach read, so the check at the end would miss it.
        if (!inner.ok())
            return std::nullopt;
    }
    // The one check for every field read through read; a partly filled provider is never returned.
    if (!read.ok())
        return std::nullopt;
    return provider;
}
