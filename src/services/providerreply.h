#pragma once

#include <QNetworkReply>
#include <QString>

// What the provider clients share about a reply in flight: telling a failed connection from an
// HTTP answer, describing that failure, and stopping a reply.
class ProviderReply
{
public:
    struct Failure
    {
        QNetworkReply::NetworkError code = QNetworkReply::NoError;
        QString text;
    };

    // A failure of the connection itself, as opposed to an HTTP answer with an error status.
    static bool isTransportError(QNetworkReply::NetworkError error);

    // The failure of a reply we did not abort ourselves, in words a user can act on.
    static Failure failure(const QNetworkReply &reply);

    // Stops a reply at once: `listener` hears nothing more from it, and it is deleted later.
    static void discard(QNetworkReply *reply, QObject *listener);
};
