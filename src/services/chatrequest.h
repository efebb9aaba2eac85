#pragma once

#include "attachments/attachmentpart.h"
#include "chatserviceerror.h"
#include "model/chatmessage.h"
#include "model/conversationsettings.h"
#include "model/provider.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <variant>

// One chat turn as the request for the provider's wire: the endpoint, the headers and the JSON
// body, ready to POST. Pure: building it sends nothing. The reply is always asked to stream.
struct ChatRequest
{
    QNetworkRequest request;
    QByteArray body;

    // invalidBaseURL when no endpoint URL can be formed; invalidAPIKey when the key holds a
    // control character (Provider::isSendableKey); otherwise the key is sent exactly as given,
    // and not at all for a provider that takes none. invalidSettings for an extra header that
    // cannot be sent.
    // The settings' system prompt comes first; of their parameters only what the wire accepts
    // is sent. A message's reasoning is never sent back: the OpenAI-compatible wire refuses it,
    // and the Anthropic wire asks for thinking only in a tool-use exchange, which no turn here is.
    // A message's attachments go as its parts (by attachment id): on the OpenAI-compatible wire
    // a content array of the text, the files' text and the images as data URLs; on the
    // Anthropic wire content blocks with the images first. More than maxImages images or a body
    // over maxBodyBytes is refused before anything is sent.
    static std::variant<ChatRequest, ChatServiceError> makeRequest(const Provider &provider,
                                                                   const ChatMessages &messages, const QString &apiKey,
                                                                   const ConversationSettings &settings = {},
                                                                   const AttachmentParts &parts = {});

    static constexpr qsizetype maxImages = 20;
    static constexpr qsizetype maxBodyBytes = 30 * 1024 * 1024;
};
