#include "providerreply.h"

bool ProviderReply::isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

ProviderReply::Failure ProviderReply::failure(const QNetworkReply &reply)
{
    // Callers abort only after they stopped listening, so a cancelled reply that still reports
    // was ended by the transfer timeout; Qt's own text would say "Operation canceled".
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return {QNetworkReply::TimeoutError, QStringLiteral("The request timed out.")};
    return {reply.error(), reply.errorString()};
}

void ProviderReply::discard(QNetworkReply *reply, QObject *listener)
{
    reply->disconnect(listener);
    reply->abort();
    reply->deleteLater();
}
