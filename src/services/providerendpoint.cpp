/*
 * Builds the parts of a request that do not depend on its body: the address, the transfer rules
 * and the headers. Callers make the URL first, wrap it in a request and then set the headers on
 * it, giving up on the request if a fault comes back.
 */
#include "providerendpoint.h"

#include "model/provider.h"
#include "text/texttrim.h"

std::optional<QUrl> ProviderEndpoint::url(const QString &baseURL, const QString &path)
{
    QString text = TextTrim::whitespaceAndNewlines(baseURL);
    if (text.isEmpty())
        return std::nullopt;
    // The path brings its own slash: "/v1/" and "/models" join as "/v1/models".
    if (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text + path, QUrl::StrictMode);
    // A scheme-less or host-less string ("localhost:8080/v1", "http:///v1") names no endpoint.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QNetworkRequest ProviderEndpoint::request(const QUrl &url)
{
    QNetworkRequest request(url);
    // Milliseconds without any data moving, not a limit on the whole reply, so a long stream may
    // run past a minute.
    request.setTransferTimeout(60000);
    // Redirects to another scheme, host or port are not followed, which keeps the key headers from
    // going there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

ProviderEndpoint::HeaderFault ProviderEndpoint::setHeaders(QNetworkRequest &request, const Provider &provider,
                                                           QString *headerProblem)
{
    if (provider.needsKey() && !setKeyHeaders(request, provider.wire, provider.apiKey))
        return HeaderFault::key;
    // The version names the wire's dialect, key or not.
    if (!provider.needsKey() && provider.wire == ProviderWire::anthropic)
        request.setRawHeader("anthropic-version", "2023-06-01");
    // All extra headers are checked before the first is set, so a fault leaves none of them on the
    // request; the key headers are there already.
    for (auto it = provider.headers.cbegin(); it != provider.headers.cend(); ++it) {
        if (const QString problem = ExtraHeader::problem(it.key(), it.value()); !problem.isEmpty()) {
            *headerProblem = problem;
            return HeaderFault::header;
        }
    }
    // setRawHeader replaces a header of the same name, so an extra that passed the check wins over
    // one set above.
    for (auto it = provider.headers.cbegin(); it != provider.headers.cend(); ++it)
        request.setRawHeader(it.key().toLatin1(), it.value().toUtf8());
    return HeaderFault::none;
}

bool ProviderEndpoint::setKeyHeaders(QNetworkRequest &request, ProviderWire wire, const QString &apiKey)
{
    // Tested before any header is set, so a refused key leaves the request unchanged.
    if (!Provider::isSendableKey(apiKey))
        return false;
    switch (wire) {
    case ProviderWire::openAI:
        request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
        break;
    case ProviderWire::anthropic:
        request.setRawHeader("x-api-key", apiKey.toUtf8());
        request.setRawHeader("anthropic-version", "2023-06-01");
        break;
    }
    return true;
}
