/*
 * Tells Qt which proxies a request may use. queryProxy() keeps the system's answer if it names a
 * real proxy; otherwise it turns to allProxy(), unless exempted() rules out the host. No state is
 * held: the environment is read anew when needed.
 */
#include "systemproxyfactory.h"

#include "providernetwork.h"

#include <QHostAddress>

#include <algorithm>

QList<QNetworkProxy> SystemProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    QList<QNetworkProxy> proxies = systemProxyForQuery(query);
    // all_of is true for an empty list, so no answer counts as direct.
    const bool direct = std::all_of(proxies.cbegin(), proxies.cend(),
                                    [](const QNetworkProxy &proxy) { return proxy.type() == QNetworkProxy::NoProxy; });
    if (!direct)
        return proxies;
    const QString noProxy = qEnvironmentVariable("no_proxy", qEnvironmentVariable("NO_PROXY"));
    if (const auto all = allProxy(); all && !exempted(query.peerHostName(), noProxy))
        return {*all};
    return proxies.isEmpty() ? QList<QNetworkProxy> {QNetworkProxy::NoProxy} : proxies;
}

bool SystemProxyFactory::exempted(const QString &host, const QString &noProxy)
{
    const QString name = host.toLower();
    // A host name that is not an IP address gives a null QHostAddress, which is not loopback.
    if (name == QLatin1String("localhost") || QHostAddress(name).isLoopback())
        return true;
    const QStringList entries = noProxy.split(u',', Qt::SkipEmptyParts);
    for (QString entry : entries) {
        entry = entry.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        if (entry.startsWith(u'.'))
            entry.remove(0, 1);
        // The added dot makes "example.com" cover "api.example.com" but not "myexample.com".
        if (!entry.isEmpty() && (name == entry || name.endsWith(u'.' + entry)))
            return true;
    }
    return false;
}

std::optional<QNetworkProxy> SystemProxyFactory::allProxy()
{
    return ProviderNetwork::proxy(qEnvironmentVariable("all_proxy", qEnvironmentVariable("ALL_PROXY")));
}
