#include "chatrequest.h"

#include "providerendpoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
            {QStringLiteral("stream_options"), QJsonObject {{QStringLiteral("include_usage"), true}}},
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
    QJsonObject body {{QStringLiteral("model"), provider.model},
                      {QStringLiteral("max_tokens"), 4096},
                      {QStringLiteral("stream"), true},
                      {QStringLiteral("messages"), wireMessages}};
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty())
        body.insert(QStringLiteral("system"), system);
    return body;
}

} // namespace

std::variant<ChatRequest, ChatServiceError>
ChatRequest::makeRequest(const Provider &provider, const ChatMessages &messages, const QString &apiKey)
{
    const QString path
        = provider.wire == ProviderWire::openAI ? QStringLiteral("/chat/completions") : QStringLiteral("/messages");
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, path);
    if (!url)
        return ChatServiceError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    request.setRawHeader("Content-Type", "application/json");
    Provider sent = provider;
    sent.apiKey = apiKey;
    QString headerProblem;
    switch (ProviderEndpoint::setHeaders(request, sent, &headerProblem)) {
    case ProviderEndpoint::HeaderFault::key:
        return ChatServiceError::invalidAPIKey();
    case ProviderEndpoint::HeaderFault::header:
        return ChatServiceError::invalidSettings(headerProblem);
    case ProviderEndpoint::HeaderFault::none:
        break;
    }
    const QJsonObject body
        = provider.wire == ProviderWire::openAI ? openAIBody(provider, messages) : anthropicBody(provider, messages);
    return ChatRequest {request, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}
