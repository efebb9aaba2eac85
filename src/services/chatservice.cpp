#include "chatservice.h"

#include "chatrequest.h"
#include "networkchatstream.h"

ChatService::ChatService(QNetworkAccessManager *network)
    : m_network(network)
{ }

ChatStream *ChatService::stream(const Provider &provider, const ChatMessages &messages, QObject *parent) const
{
    return stream(provider, messages, {}, parent);
}

ChatStream *ChatService::stream(const Provider &provider, const ChatMessages &messages,
                                const ConversationSettings &settings, QObject *parent) const
{
    auto *stream = new NetworkChatStream(provider.wire, parent);
    if (provider.apiKey.isEmpty()) {
        stream->failSoon(ChatServiceError::missingAPIKey());
        return stream;
    }
    auto request = ChatRequest::makeRequest(provider, messages, provider.apiKey, settings);
    if (auto *error = std::get_if<ChatServiceError>(&request))
        stream->failSoon(*error);
    else
        stream->send(m_network, std::get<ChatRequest>(request));
    return stream;
}
