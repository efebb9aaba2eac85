/*
 * Words the failures of a model-list request for the user. The wording goes through
 * ProviderErrorText wherever the chat stream has the same failure, so both read alike; only the
 * size limit of the list has its own sentence here.
 */
#include "modelsfetcherror.h"

#include "providererrortext.h"
#include "providerreply.h"
#include "replylimits.h"

#include <QCoreApplication>

ModelsFetchError ModelsFetchError::transport(const QNetworkReply &reply)
{
    const ProviderReply::Failure failure = ProviderReply::failure(reply);
    return transport(failure.code, failure.text);
}

QString ModelsFetchError::description() const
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
    case Kind::invalidAPIKey:
        return ProviderErrorText::invalidAPIKey();
    case Kind::invalidSettings:
        return ProviderErrorText::invalidSettings(payload);
    // Built from the limit itself, in MiB, so message and bound cannot drift apart.
    case Kind::listTooLong:
        return QCoreApplication::translate("ModelsFetchError", "The model list is too long (over %1 MiB).")
            .arg(ReplyLimits::maxModelListBytes / ReplyLimits::mebibyte);
    // The payload is already the full text; it is returned below the switch.
    case Kind::transport:
        break;
    }
    return payload;
}
