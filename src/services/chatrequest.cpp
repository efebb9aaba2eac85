#include "chatrequest.h"

#include "providerendpoint.h"
#include "text/texttrim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 anthropicDefaultMaxTokens = 4096;
// Room for the answer beside a thinking budget, which the Anthropic wire counts in max_tokens.
constexpr qint64 answerRoomBesideThinking = 1024;

QJsonObject wireMessage(const ChatMessage &message)
{
    return {{QStringLiteral("role"), Role::rawValue(message.role)}, {QStringLiteral("content"), message.content}};
}

QString systemPrompt(const ConversationSettings &settings)
{
    return TextTrim::whitespaceAndNewlines(settings.systemPrompt).isEmpty() ? QString() : settings.systemPrompt;
}

QJsonObject openAIBody(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings)
{
    QJsonArray wireMessages;
    if (const QString system = systemPrompt(settings); !system.isEmpty())
        wireMessages.append(
            QJsonObject {{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}});
    for (const ChatMessage &message : messages)
        wireMessages.append(wireMessage(message));
    QJsonObject body {{QStringLiteral("model"), provider.model},
                      {QStringLiteral("stream"), true},
                      {QStringLiteral("stream_options"), QJsonObject {{QStringLiteral("include_usage"), true}}},
                      {QStringLiteral("messages"), wireMessages}};
    const ConversationParameters parameters = settings.parameters.acceptedBy(ProviderWire::openAI);
    if (parameters.temperature)
        body.insert(QStringLiteral("temperature"), *parameters.temperature);
    if (parameters.topP)
        body.insert(QStringLiteral("top_p"), *parameters.topP);
    if (parameters.maxTokens)
        body.insert(QStringLiteral("max_tokens"), *parameters.maxTokens);
    if (!parameters.reasoningEffort.isEmpty())
        body.insert(QStringLiteral("reasoning_effort"), parameters.reasoningEffort);
    return body;
}

QJsonObject anthropicBody(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings)
{
    QJsonArray wireMessages;
    QStringList systemTexts;
    if (const QString system = systemPrompt(settings); !system.isEmpty())
        systemTexts.append(system);
    for (const ChatMessage &message : messages) {
        if (message.role == ChatRole::system)
            systemTexts.append(message.content);
        else
            wireMessages.append(wireMessage(message));
    }
    const ConversationParameters parameters = settings.parameters.acceptedBy(ProviderWire::anthropic);
    qint64 maxTokens = parameters.maxTokens.value_or(anthropicDefaultMaxTokens);
    if (parameters.thinkingBudget)
        maxTokens = std::max(maxTokens, *parameters.thinkingBudget + answerRoomBesideThinking);
    QJsonObject body {{QStringLiteral("model"), provider.model},
                      {QStringLiteral("max_tokens"), maxTokens},
                      {QStringLiteral("stream"), true},
                      {QStringLiteral("messages"), wireMessages}};
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty())
        body.insert(QStringLiteral("system"), system);
    if (parameters.temperature)
        body.insert(QStringLiteral("temperature"), *parameters.temperature);
    if (parameters.topP)
        body.insert(QStringLiteral("top_p"), *parameters.topP);
    if (parameters.thinkingBudget)
        body.insert(QStringLiteral("thinking"),
                    QJsonObject {{QStringLiteral("type"), QStringLiteral("enabled")},
                                 {QStringLiteral("budget_tokens"), *parameters.thinkingBudget}});
    return body;
}

} // namespace

std::variant<ChatRequest, ChatServiceError> ChatRequest::makeRequest(const Provider &provider,
                                                                     const ChatMessages &messages,
                                                                     const QString &apiKey,
                                                                     const ConversationSettings &settings)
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
    const QJsonObject body = provider.wire == ProviderWire::openAI ? openAIBody(provider, messages, settings)
                                                                   : anthropicBody(provider, messages, settings);
    return ChatRequest {request, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}
