#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

// "orvane.network": provider requests that failed (HTTP status, transport error). Warnings are
// on by default, debug lines only with QT_LOGGING_RULES="orvane.*=true". Never a header, a
// request or error body, or a URL's user info or query: any of them may carry a key.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

namespace NetworkLogging {

// The request URL as far as it is safe to log: scheme, host, port and path.
inline QString where(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace NetworkLogging
