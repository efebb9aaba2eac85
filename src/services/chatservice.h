#pragma once

#include "attachments/attachmentpart.h"
#include "chatstream.h"
#include "model/chatmessage.h"
#include "model/conversationsettings.h"
#include "model/provider.h"

class QNetworkAccessManager;

// Stateless client of a provider's chat endpoint, for both wires: sends the ChatRequest and
// reads the reply with SseWire. Cheap to make wherever needed; it only remembers the network
// manager it sends through.
//
// Requests go through the provider's own proxy when it has one (ProviderNetwork). A provider
// marked noKey is sent no key header and needs no key.
//
// stream() never fails synchronously: a missing key, a key that cannot be sent or an unusable
// base URL ends the returned stream from the event loop, so the caller always connects first. A
// provider's error event inside a 2xx reply ends it with ChatServiceError::provider; a status
// outside 200-299 with ChatServiceError::http, the body's lines run together and cut at 64 KiB
// ("…" marks a cut). A reply past a ReplyLimits bound ends with replyTooLong or lineTooLong
// after the text that fitted; any error the network layer reports is an error, never a normal end.
class ChatService
{
public:
    explicit ChatService(QNetworkAccessManager *network);

    // Starts the reply at once; the returned stream is owned by `parent` (or the caller).
    ChatStream *stream(const Provider &provider, const ChatMessages &messages, QObject *parent = nullptr) const;
    // The same with the conversation's system prompt and parameters (ChatRequest::makeRequest).
    ChatStream *stream(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings,
                       QObject *parent = nullptr) const;
    // The same with the messages' attachments made ready (AttachmentSending::parts).
    ChatStream *stream(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings,
                       const AttachmentParts &parts, QObject *parent = nullptr) const;

private:
    QNetworkAccessManager *m_network;
};
