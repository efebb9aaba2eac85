#pragma once

#include <QNetworkProxy>
#include <QString>
#include <optional>

class QNetworkAccessManager;

// Where a provider's requests go through. Without a proxy of its own: the shared manager, which
// follows the system's proxy settings (the programs turn them on at start). With one: a manager
// of that proxy's own, made on first use as a child of the shared one and kept for later
// requests through the same address.
namespace ProviderNetwork {
// None when the address cannot be used (ProxyAddress::problem).
std::optional<QNetworkProxy> proxy(const QString &address);
std::optional<QNetworkAccessManager *> managerFor(QNetworkAccessManager *shared, const QString &proxyAddress);
} // namespace ProviderNetwork
