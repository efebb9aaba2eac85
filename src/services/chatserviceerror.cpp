#include "chatserviceerror.h"

#include "providererrortext.h"
#include "providerreply.h"

ChatServiceError ChatServiceError::transport(const QNetworkReply &reply)
{
    const ProviderReply::Failure failure = ProviderReply::failure(reply);
    return transport(failure.code, failure.text);
}

QString ChatServiceError::description() const
{
    switch (kind) {
    case Kind::http:
        return ProviderErrorText::http(status, payload);
    case Kind::decoding:
        return ProviderErrorText::decoding(payload);
    case Kind::missingAPIKey:
        return ProviderErrorText::missingAPIKey();
    case Kind::invalidBaseURL:
        return ProviderErrorText::invalidBaseURL();
    case Kind::provider:
        return QStringLiteral("Provider returned an error: ") + payload;
    case Kind::transport:
        break;
    }
    return payload;
}
