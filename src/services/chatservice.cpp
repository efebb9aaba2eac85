#include "chatservice.h"

#include "networkchatstream.h"
#include "providerendpoint.h"
#include "text/texttrim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

QJsonObject wireMessage(const ChatMessage &message)
{
    return {{QStringLiteral("role"), Role::rawValue(message.role)}, {QStringLiteral("content"), message.content}};
}

QJsonObject openAIBody(const Provider &provider, const ChatMessages &messages)
{
    QJsonArray wireMessages;
    for (const ChatMessage &message : messages)
        wireMessages.append(wireMessage(message));
    return {{QStringLiteral("model"), provider.model},
            {QStringLiteral("stream"), true},
            {QStringLiteral("stream_options"), QJsonObject{{QStringLiteral("include_usage"), true}}},
            {QStringLiteral("messages"), wireMessages}};
}

QJsonObject anthropicBody(const Provider &provider, const ChatMessages &messages)
{
    QJsonArray wireMessages;
    QStringList systemTexts;
    for (const ChatMessage &message : messages) {
        if (message.role == ChatRole::system)
            systemTexts.append(message.content);
        else
            wireMessages.append(wireMessage(message));
    }
    QJsonObject body{{QStringLiteral("model"), provider.model},
                     {QStringLiteral("max_tokens"), 4096},
                     {QStringLiteral("stream"), true},
                     {QStringLiteral("messages"), wireMessages}};
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty())
        body.insert(QStringLiteral("system"), system);
    return body;
}

// A count is taken only when the JSON value is a whole number.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return value.toInteger(static_cast<qint64>(number));
}

QString nonEmptyString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// The provider's own message, or the raw data when the error object carries none.
ChatService::Parsed providerError(const QJsonValue &error, const QString &data, std::optional<TokenUsage> usage = {})
{
    const QString message = nonEmptyString(error.toObject().value(QLatin1String("message")));
    return ChatService::Parsed::makeError(message.isEmpty() ? data : message, usage);
}

std::optional<TokenUsage> openAIUsage(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject usage = value.toObject();
    return TokenUsage{wholeNumber(usage.value(QLatin1String("prompt_tokens"))),
                      wholeNumber(usage.value(QLatin1String("completion_tokens"))),
                      wholeNumber(usage.value(QLatin1String("total_tokens")))};
}

// The text of choices[0].delta: its content, or a refusal when the content carries none.
QString openAIDeltaText(const QJsonValue &choicesValue)
{
    const QJsonArray choices = choicesValue.toArray();
    if (choices.isEmpty())
        return {};
    for (const QJsonValue &choice : choices) {
        if (!choice.isObject())
            return {};
    }
    const QJsonObject delta = choices.first().toObject().value(QLatin1String("delta")).toObject();
    const QString content = nonEmptyString(delta.value(QLatin1String("content")));
    return content.isEmpty() ? nonEmptyString(delta.value(QLatin1String("refusal"))) : content;
}

ChatService::Parsed parseOpenAI(const QJsonObject &chunk, const QString &data)
{
    const std::optional<TokenUsage> usage = openAIUsage(chunk.value(QLatin1String("usage")));
    const QJsonValue error = chunk.value(QLatin1String("error"));
    if (error.isObject())
        return providerError(error, data, usage);
    const QString text = openAIDeltaText(chunk.value(QLatin1String("choices")));
    if (!text.isEmpty())
        return ChatService::Parsed::makeDelta(text);
    if (usage)
        return ChatService::Parsed::makeUsage(*usage);
    return {};
}

ChatService::Parsed parseAnthropic(const QJsonObject &event, const QString &data)
{
    const QJsonValue type = event.value(QLatin1String("type"));
    if (!type.isString())
        return {};
    const QString name = type.toString();
    if (name == QLatin1String("content_block_delta")) {
        const QJsonValue text = event.value(QLatin1String("delta")).toObject().value(QLatin1String("text"));
        return text.isString() ? ChatService::Parsed::makeDelta(text.toString()) : ChatService::Parsed();
    }
    if (name == QLatin1String("message_start")) {
        const QJsonValue usage = event.value(QLatin1String("message")).toObject().value(QLatin1String("usage"));
        if (!usage.isObject())
            return {};
        return ChatService::Parsed::makeUsage(
            {wholeNumber(usage.toObject().value(QLatin1String("input_tokens"))), {}, {}});
    }
    if (name == QLatin1String("message_delta")) {
        const QJsonValue usage = event.value(QLatin1String("usage"));
        if (!usage.isObject())
            return {};
        return ChatService::Parsed::makeUsage(
            {{}, wholeNumber(usage.toObject().value(QLatin1String("output_tokens"))), {}});
    }
    if (name == QLatin1String("message_stop"))
        return ChatService::Parsed::makeEnd();
    if (name == QLatin1String("error"))
        return providerError(event.value(QLatin1String("error")), data);
    return {};
}

} // namespace

ChatService::ChatService(QNetworkAccessManager *network)
    : m_network(network)
{
}

ChatStream *ChatService::stream(const Provider &provider, const ChatMessages &messages, QObject *parent) const
{
    auto *stream = new NetworkChatStream(provider.wire, parent);
    if (provider.apiKey.isEmpty()) {
        stream->failSoon(ChatServiceError::missingAPIKey());
        return stream;
    }
    auto request = makeRequest(provider, messages, provider.apiKey);
    if (auto *error = std::get_if<ChatServiceError>(&request))
        stream->failSoon(*error);
    else
        stream->send(m_network, std::get<Request>(request));
    return stream;
}

std::variant<ChatService::Request, ChatServiceError>
ChatService::makeRequest(const Provider &provider, const ChatMessages &messages, const QString &apiKey)
{
    const QString path =
        provider.wire == ProviderWire::openAI ? QStringLiteral("/chat/completions") : QStringLiteral("/messages");
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, path);
    if (!url)
        return ChatServiceError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    request.setRawHeader("Content-Type", "application/json");
    ProviderEndpoint::setKeyHeaders(request, provider.wire, apiKey);
    const QJsonObject body =
        provider.wire == ProviderWire::openAI ? openAIBody(provider, messages) : anthropicBody(provider, messages);
    return Request{request, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

ChatService::Parsed ChatService::parseSSELine(const QString &line, ProviderWire wire)
{
    if (!line.startsWith(QLatin1String("data:")))
        return {};
    const QString data = TextTrim::horizontal(line.mid(5));
    if (data.isEmpty())
        return {};
    if (data == QLatin1String("[DONE]"))
        return Parsed::makeEnd();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return wire == ProviderWire::openAI ? parseOpenAI(document.object(), data)
                                        : parseAnthropic(document.object(), data);
}
