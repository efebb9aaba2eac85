#pragma once

#include <QNetworkProxyFactory>

// The proxies the system names for a request: the desktop's settings and the environment's
// http_proxy/https_proxy as Qt reads them, and, where those name none, the environment's
// all_proxy (http:// or socks5://) unless no_proxy exempts the host. The programs install it at
// start; a provider's own proxy goes around it (ProviderNetwork).
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

    // Whether this host goes direct: this computer always (as the desktop's settings have it),
    // and what no_proxy names (comma-separated names, ".domain" or "domain" for it and its
    // sub-domains, "*" for every host).
    static bool exempted(const QString &host, const QString &noProxy);
    // The proxy all_proxy names; none when it is unset or not a usable address.
    static std::optional<QNetworkProxy> allProxy();
};
