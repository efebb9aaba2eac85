#pragma once

#include <QString>

// The user-facing texts that the chat and the model-list errors share, so the two keep saying
// the same thing about the same failure.
namespace ProviderErrorText {

QString http(qint64 status, const QString &body);
QString decoding(const QString &what);
QString missingAPIKey();
QString invalidBaseURL();
QString invalidAPIKey();
QString invalidSettings(const QString &problem);

} // namespace ProviderErrorText
