#include "providererrortext.h"

namespace ProviderErrorText {

QString http(qint64 status, const QString &body)
{
    return QStringLiteral("Provider returned HTTP %1: %2").arg(status).arg(body);
}

QString decoding(const QString &what)
{
    return QStringLiteral("Could not parse the provider response: ") + what;
}

QString missingAPIKey()
{
    return QStringLiteral("No API key set for this provider. Open Settings and paste your key.");
}

QString invalidBaseURL()
{
    return QStringLiteral("The provider Base URL is empty or invalid.");
}

QString invalidAPIKey()
{
    return QStringLiteral(
        "The API key contains characters that cannot be sent. Open Settings and paste your key again.");
}

} // namespace ProviderErrorText
