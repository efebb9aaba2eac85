#include "providerreply.h"

#include <QCoreApplication>

bool ProviderReply::isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

ProviderReply::Failure ProviderReply::failure(const QNetworkReply &reply)
{
    // Callers abort only after they stopped listening, so a cancelled reply that still reports
    // was ended by the transfer timeout; Qt's own text would say "Operation canceled".
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return {QNetworkReply::TimeoutError, QCoreApplication::translate("ProviderReply", "The request timed out.")};
    // Some of Qt's texts end in ": " with nothing after it ("Decompression failed: ").
    QString text = reply.errorString();
    if (text.endsWith(QLatin1String(": ")))
        text.chop(2);
    return {reply.error(), text};
}

void ProviderReply::discard(QNetworkReply *reply, QObject *listener)
{
    reply->disconnect(listener);
    reply->abort();
    reply->deleteLater();
}
