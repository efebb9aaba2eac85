#pragma once

#include <QString>

// The user-facing texts that the chat and the model-list errors share, so the two keep saying
// the same thing about the same failure.
namespace ProviderErrorText {

// "Provider returned HTTP <status>: " and the body in words (readableBody).
QString http(qint64 status, const QString &body);
// What an error body says, as one line of plain text: the message of a JSON error
// ({"error":{"message":...}}, both wires), the title (else the text without tags) of an HTML
// page, and any other body as it is. The whole body stays with the error for "Details".
QString readableBody(const QString &body);
QString decoding(const QString &what);
QString missingAPIKey();
QString invalidBaseURL();
QString invalidAPIKey();
QString invalidSettings(const QString &problem);

} // namespace ProviderErrorText
