#pragma once

#include "model/provider.h"

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <optional>

// What the provider clients share about reaching an endpoint: the URL made from a provider's
// base URL, and the settings and key headers of every request sent to it.
class ProviderEndpoint
{
public:
    // The base URL trimmed of white space and line breaks, exactly one final "/" removed, then
    // `path` appended. No value when the result is not an absolute URL with a host.
    static std::optional<QUrl> url(const QString &baseURL, const QString &path);

    // 60 s without progress aborts the transfer; redirects are followed only within the
    // configured origin, because the request carries the key.
    static QNetworkRequest request(const QUrl &url);

    // "Authorization: Bearer <key>" (openAI) or "x-api-key" and "anthropic-version" (anthropic).
    // The key is sent exactly as given; one that Provider::isSendableKey refuses sets nothing
    // and gives false, so it never reaches a header.
    [[nodiscard]] static bool setKeyHeaders(QNetworkRequest &request, ProviderWire wire, const QString &apiKey);

    // The key headers unless the provider takes no key, then its extra headers (which may replace
    // anthropic-version or Content-Type). On a fault the request must not be sent: "key" when the
    // key cannot go into a header, "header" when an extra header cannot (headerProblem says why).
    enum class HeaderFault { none, key, header };
    [[nodiscard]] static HeaderFault setHeaders(QNetworkRequest &request, const Provider &provider,
                                                QString *headerProblem);
};
