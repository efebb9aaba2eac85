/*
 * Turns a provider and a conversation into a running reply stream. The shorter overloads fill in
 * empty settings or attachments and hand over to the last one, which builds the request, picks the
 * network manager and then either sends or schedules an error. The caller gets a stream object in
 * every case and learns the outcome from its signals.
 */
#include "chatservice.h"

#include "chatrequest.h"
#include "model/proxyaddress.h"
#include "networkchatstream.h"
#include "providernetwork.h"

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
    return stream(provider, messages, settings, {}, parent);
}

ChatStream *ChatService::stream(const Provider &provider, const ChatMessages &messages,
                                const ConversationSettings &settings, const AttachmentParts &parts,
                                QObject *parent) const
{
    auto *stream = new NetworkChatStream(provider.wire, parent);
    // Checked before the request is built, so a missing key is reported ahead of a bad base URL or
    // proxy.
    if (provider.needsKey() && provider.apiKey.isEmpty()) {
        stream->failSoon(ChatServiceError::missingAPIKey());
        return stream;
    }
    auto request = ChatRequest::makeRequest(provider, messages, provider.apiKey, settings, parts);
    const auto network = ProviderNetwork::managerFor(m_network, provider.proxy);
    // The request's own error comes first: with a bad header and an unusable proxy, only the
    // header problem is reported.
    if (auto *error = std::get_if<ChatServiceError>(&request))
        stream->failSoon(*error);
    else if (!network)
        stream->failSoon(ChatServiceError::invalidSettings(ProxyAddress::problem(provider.proxy)));
    else
        stream->send(*network, std::get<ChatRequest>(request));
    return stream;
}
