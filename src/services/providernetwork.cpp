/*
 * Chooses the network manager a provider's request goes through. managerFor() returns the shared
 * manager for a blank address; otherwise proxy() turns the address into a QNetworkProxy, and a
 * child manager for it is found or made. The shared manager owns these children, and its child
 * list is the only cache.
 */
#include "providernetwork.h"

#include "model/proxyaddress.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace {
const char *const addressProperty = "orvaneProxyAddress";
}

std::optional<QNetworkProxy> ProviderNetwork::proxy(const QString &address)
{
    if (address.trimmed().isEmpty() || !ProxyAddress::problem(address).isEmpty())
        return std::nullopt;
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const auto type = url.scheme() == QLatin1String("socks5") ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    // Credentials are percent-decoded: "p%40ss" becomes "p@ss".
    return QNetworkProxy(type, url.host(), quint16(url.port()), url.userName(QUrl::FullyDecoded),
                         url.password(QUrl::FullyDecoded));
}

std::optional<QNetworkAccessManager *> ProviderNetwork::managerFor(QNetworkAccessManager *shared,
                                                                   const QString &proxyAddress)
{
    if (proxyAddress.trimmed().isEmpty())
        return shared;
    const std::optional<QNetworkProxy> proxy = ProviderNetwork::proxy(proxyAddress);
    if (!proxy)
        return std::nullopt;
    const auto children = shared->findChildren<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    for (QNetworkAccessManager *child : children) {
        // The untrimmed text is compared, so two spellings of one address get separate managers.
        if (child->property(addressProperty).toString() == proxyAddress)
            return child;
    }
    auto *manager = new QNetworkAccessManager(shared);
    manager->setProperty(addressProperty, proxyAddress);
    manager->setProxy(*proxy);
    return manager;
}
