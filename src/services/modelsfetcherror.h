#pragma once

#include <QNetworkReply>
#include <QString>

// The model-list client's errors. description() is the text the user sees; the cases that the
// reply stream shares read as the stream's do.
struct ModelsFetchError
{
    enum class Kind {
        http, // status outside 200-299 (or -1 for a non-HTTP answer) with the body as sent
        decoding, // the payload says what could not be parsed
        missingAPIKey,
        invalidBaseURL,
        transport, // the network layer's own failure, described by its own text
        invalidAPIKey, // the key holds characters that must not go into a header (nothing sent)
        invalidSettings, // an extra header or the proxy cannot be used; the payload says why (nothing sent)
        listTooLong, // the body passed ReplyLimits::maxModelListBytes
    };

    Kind kind = Kind::transport;
    qint64 status = 0;
    QString payload; // http: body; decoding: what; transport: error string
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;

    static ModelsFetchError http(qint64 status, const QString &body) { return {Kind::http, status, body}; }
    static ModelsFetchError decoding(const QString &what) { return {Kind::decoding, 0, what}; }
    static ModelsFetchError missingAPIKey() { return {Kind::missingAPIKey, 0, {}}; }
    static ModelsFetchError invalidBaseURL() { return {Kind::invalidBaseURL, 0, {}}; }
    static ModelsFetchError invalidAPIKey() { return {Kind::invalidAPIKey, 0, {}}; }
    static ModelsFetchError invalidSettings(const QString &problem) { return {Kind::invalidSettings, 0, problem}; }
    static ModelsFetchError listTooLong() { return {Kind::listTooLong, 0, {}}; }
    static ModelsFetchError transport(QNetworkReply::NetworkError code, const QString &text)
    {
        return {Kind::transport, 0, text, code};
    }
    // The failure of a reply we did not abort ourselves, in words a user can act on.
    static ModelsFetchError transport(const QNetworkReply &reply);

    QString description() const;

    bool operator==(const ModelsFetchError &) const = default;
};
