#pragma once

#include "chatevent.h"
#include "chatserviceerror.h"
#include "chatstream.h"
#include "model/chatmessage.h"
#include "model/provider.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <optional>
#include <variant>

class QNetworkAccessManager;

// Stateless client of a provider's chat endpoint, for both wires. Cheap to make wherever needed;
// it only remembers the network manager it sends through.
//
// stream() never fails synchronously: a missing key or an unusable base URL ends the returned
// stream from the event loop, so the caller always connects first. A provider's error event
// inside a 2xx reply ends it with ChatServiceError::provider; a status outside 200-299 with
// ChatServiceError::http, the body's lines run together and cut at 64 KiB ("…" marks a cut).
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

    // What one stream line carries. An error is a provider's error event inside a 2xx reply; a
    // usage report in the same chunk comes with it, to be delivered before the error.
    struct Parsed
    {
        enum class Kind { nothing, delta, usage, end, error };
        Kind kind = Kind::nothing;
        QString text;                               // delta text, or the error message
        TokenUsage usage;                           // usage
        std::optional<TokenUsage> usageBeforeError; // error
        bool operator==(const Parsed &) const = default;

        static Parsed makeDelta(const QString &text) { return {Kind::delta, text, {}, {}}; }
        static Parsed makeUsage(const TokenUsage &usage) { return {Kind::usage, {}, usage, {}}; }
        static Parsed makeEnd() { return {Kind::end, {}, {}, {}}; }
        static Parsed makeError(const QString &message, std::optional<TokenUsage> usage = {})
        {
            return {Kind::error, message, {}, usage};
        }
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
