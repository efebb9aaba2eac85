#include "providererrortext.h"

#include <QCoreApplication>

namespace ProviderErrorText {

QString http(qint64 status, const QString &body)
{
    return QCoreApplication::translate("ProviderErrorText", "Provider returned HTTP %1: %2").arg(status).arg(body);
}

QString decoding(const QString &what)
{
    return QCoreApplication::translate("ProviderErrorText", "Could not parse the provider response: ") + what;
}

QString missingAPIKey()
{
    return QCoreApplication::translate("ProviderErrorText",
                                       "No API key set for this provider. Open Settings and paste your key.");
}

QString invalidBaseURL()
{
    return QCoreApplication::translate("ProviderErrorText", "The provider Base URL is empty or invalid.");
}

QString invalidAPIKey()
{
    return QCoreApplication::translate(
        "ProviderErrorText",
        "The API key contains characters that cannot be sent. Open Settings and paste your key again.");
}

QString invalidSettings(const QString &problem)
{
    return QCoreApplication::translate("ProviderErrorText", "%1 Open Settings and correct this provider.").arg(problem);
}

} // namespace ProviderErrorText
