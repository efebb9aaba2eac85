#pragma once

#include <QString>

// A provider's own proxy, "http://host:port" or "socks5://host:port", optionally with
// "user:password@" before the host. In memory the address carries its credentials; the
// preferences get it without them and the credentials go to the Secret Service like keys.
namespace ProxyAddress {
// Why the address cannot be used, in words for the editor; empty when it can or is empty.
QString problem(const QString &address);
// The "user:password" part as written (percent-encoded), or empty.
QString credentials(const QString &address);
QString withoutCredentials(const QString &address);
// Puts credentials (as credentials() gives them) into an address that has none.
QString withCredentials(const QString &address, const QString &credentials);
// Whether both name the same proxy (scheme, host and port), credentials aside.
bool sameProxy(const QString &a, const QString &b);
} // namespace ProxyAddress
