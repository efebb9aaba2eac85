#pragma once

#include "chatevent.h"
#include "chatserviceerror.h"
#include "chatstream.h"
#include "model/chatmessage.h"
#include "model/provider.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <variant>

class QNetworkAccessManager;

// Stateless client of a provider's chat endpoint, for both wires. Cheap to make wherever needed;
// it only remembers the network manager it sends through.
class ChatService
{
public:
    explicit ChatService(QNetworkAccessManager *network);

    // A chat request ready to send: the request with its headers and the JSON body.
    struct Request
    {
        QNetworkRequest request;
        QByteArray body;
    };

    // What one stream line carries.
    struct Parsed
    {
        enum class Kind { nothing, delta, usage, end, error };
        Kind kind = Kind::nothing;
        QString text;     // delta text, or the error message
        TokenUsage usage; // usage
        bool operator==(const Parsed &) const = default;
    };

    // Starts the reply at once; the returned stream is owned by `parent` (or the caller).
    ChatStream *stream(const Provider &provider, const ChatMessages &messages, QObject *parent = nullptr) const;

    static std::variant<Request, ChatServiceError> makeRequest(const Provider &provider, const ChatMessages &messages,
                                                               const QString &apiKey);

    // Pure: one line of the server-sent-event body to what it carries.
    static Parsed parseSSELine(const QString &line, ProviderWire wire);

private:
    QNetworkAccessManager *m_network;
};
