#pragma once

#include <QNetworkReply>
#include <QString>

// The chat reply stream's errors (the model list has ModelsFetchError). description() is the
// text the user sees.
struct ChatServiceError
{
    enum class Kind {
        http, // status outside 200-299 (or -1 for a non-HTTP answer) with the body
        decoding, // the payload says what could not be parsed
        missingAPIKey,
        invalidBaseURL,
        provider, // an error event inside a 2xx stream; the payload is its message
        transport, // the network layer's own failure, described by its own text
        invalidAPIKey, // the key holds characters that must not go into a header (nothing sent)
        invalidSettings, // an extra header or the proxy cannot be used; the payload says why (nothing sent)
        replyTooLong, // the reply text passed ReplyLimits::maxReplyTextBytes
        lineTooLong, // one line of the body passed ReplyLimits::maxLineBytes
        refused, // the request is over what may be sent (attachments); the payload says why (nothing sent)
    };

    Kind kind = Kind::transport;
    qint64 status = 0;
    QString payload; // http: body; decoding: what; provider: message; transport: error string
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;

    static ChatServiceError http(qint64 status, const QString &body) { return {Kind::http, status, body}; }
    static ChatServiceError decoding(const QString &what) { return {Kind::decoding, 0, what}; }
    static ChatServiceError missingAPIKey() { return {Kind::missingAPIKey, 0, {}}; }
    static ChatServiceError invalidBaseURL() { return {Kind::invalidBaseURL, 0, {}}; }
    static ChatServiceError invalidAPIKey() { return {Kind::invalidAPIKey, 0, {}}; }
    static ChatServiceError invalidSettings(const QString &problem) { return {Kind::invalidSettings, 0, problem}; }
    static ChatServiceError refused(const QString &why) { return {Kind::refused, 0, why}; }
    static ChatServiceError replyTooLong() { return {Kind::replyTooLong, 0, {}}; }
    static ChatServiceError lineTooLong() { return {Kind::lineTooLong, 0, {}}; }
    static ChatServiceError provider(const QString &message) { return {Kind::provider, 0, message}; }
    static ChatServiceError transport(QNetworkReply::NetworkError code, const QString &text)
    {
        return {Kind::transport, 0, text, code};
    }
    // The failure of a reply we did not abort ourselves, in words a user can act on.
    static ChatServiceError transport(const QNetworkReply &reply);

    QString description() const;

    bool operator==(const ChatServiceError &) const = default;
};
