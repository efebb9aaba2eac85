#include "chatserviceerror.h"

ChatServiceError ChatServiceError::transport(const QNetworkReply &reply)
{
    // Callers abort only after they stopped listening, so a cancelled reply that still reports
    // was ended by the transfer timeout; Qt's own text would say "Operation canceled".
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return transport(QNetworkReply::TimeoutError, QStringLiteral("The request timed out."));
    return transport(reply.error(), reply.errorString());
}

QString ChatServiceError::description() const
{
    switch (kind) {
    case Kind::http:
        return QStringLiteral("Provider returned HTTP %1: %2").arg(status).arg(payload);
    case Kind::decoding:
        return QStringLiteral("Could not parse the provider response: ") + payload;
    case Kind::missingAPIKey:
        return QStringLiteral("No API key set for this provider. Open Settings and paste your key.");
    case Kind::invalidBaseURL:
        return QStringLiteral("The provider Base URL is empty or invalid.");
    case Kind::provider:
        return QStringLiteral("Provider returned an error: ") + payload;
    case Kind::transport:
        break;
    }
    return payload;
}
