/*
 * Checks a provider's proxy address and takes its user-info part out of it or puts it back, with
 * QUrl doing the parsing. Each function parses its text anew through one strict helper, so they
 * agree on what is a valid URL. withoutCredentials and withCredentials hand back the address
 * exactly as given when there is nothing to change or it does not parse.
 */
#include "proxyaddress.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
QUrl parsed(const QString &address)
{
    return QUrl(address.trimmed(), QUrl::StrictMode);
}
} // namespace

QString ProxyAddress::problem(const QString &address)
{
    if (address.trimmed().isEmpty())
        return {};
    const QUrl url = parsed(address);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("socks5")) || url.host().isEmpty()
        || url.port() < 1 || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery()
        || url.hasFragment())
        return QCoreApplication::translate("ProxyAddress",
                                           "The proxy must look like http://host:port or socks5://host:port.");
    return {};
}

QString ProxyAddress::credentials(const QString &address)
{
    const QUrl url = parsed(address);
    if (!url.isValid() || url.userInfo().isEmpty())
        return {};
    return url.userInfo(QUrl::FullyEncoded);
}

QString ProxyAddress::withoutCredentials(const QString &address)
{
    QUrl url = parsed(address);
    if (!url.isValid() || url.userInfo().isEmpty())
        return address;
    url.setUserInfo({});
    return url.toString(QUrl::FullyEncoded);
}

bool ProxyAddress::sameProxy(const QString &a, const QString &b)
{
    const QUrl first = parsed(a);
    const QUrl second = parsed(b);
    // Empty text parses to an invalid URL, so two empty addresses do not count as the same proxy.
    return first.isValid() && second.isValid() && !first.host().isEmpty() && first.scheme() == second.scheme()
        && first.host() == second.host() && first.port() == second.port();
}

QString ProxyAddress::withCredentials(const QString &address, const QString &credentials)
{
    QUrl url = parsed(address);
    if (credentials.isEmpty() || !url.isValid() || !url.userInfo().isEmpty())
        return address;
    url.setUserInfo(credentials, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}
