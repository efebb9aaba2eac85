#include "chatserviceerror.h"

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
