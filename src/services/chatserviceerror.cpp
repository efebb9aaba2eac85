/*
 * Puts the errors of a chat reply into the words the user reads. Kinds that need no more than a
 * fixed phrase or a payload go to the shared ProviderErrorText, the stream's own limits are worded
 * here, and the rest show their payload as it is.
 */
#include "chatserviceerror.h"

#include "providererrortext.h"
#include "providerreply.h"
#include "replylimits.h"

#include <QCoreApplication>

ChatServiceError ChatServiceError::transport(const QNetworkReply &reply)
{
    // Code and text come from the same Failure, so the stored networkError matches the words
    // shown.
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
        return QCoreApplication::translate("ChatServiceError", "Provider returned an error: ") + payload;
    case Kind::invalidAPIKey:
        return ProviderErrorText::invalidAPIKey();
    case Kind::invalidSettings:
        return ProviderErrorText::invalidSettings(payload);
    case Kind::replyTooLong:
        // The number is derived from the bound that NetworkChatStream::emitPiece enforces, so the
        // text follows a change of the limit.
        return QCoreApplication::translate("ChatServiceError",
                                           "The reply is too long (over %1 MiB); the text received so far is kept.")
            .arg(ReplyLimits::maxReplyTextBytes / ReplyLimits::mebibyte);
    case Kind::lineTooLong:
        return QCoreApplication::translate("ChatServiceError", "The provider sent a line over %1 MiB.")
            .arg(ReplyLimits::maxLineBytes / ReplyLimits::mebibyte);
    // These payloads already hold the whole message, so they leave the switch and are returned
    // unchanged.
    case Kind::refused:
    case Kind::transport:
        break;
    }
    return payload;
}
