/*
 * Passes a link to the desktop only after its strict parse and scheme check succeed.
 */
#include "linkopener.h"

#include <QDesktopServices>
#include <QUrl>

bool LinkOpener::isOpenable(const QString &link)
{
    // Strict mode makes malformed text invalid instead of repairing it.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool LinkOpener::open(const QString &link)
{
    if (!isOpenable(link))
        return false;
    return QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}
