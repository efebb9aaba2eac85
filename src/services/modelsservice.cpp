/*
 * Starts model-list requests. A provider is first turned into either a ready request or an error,
 * without touching the network; the fetch object then sends the one or reports the other later
 * from the event loop, so callers can connect to it first.
 */
#include "modelsservice.h"

#include "model/proxyaddress.h"
#include "providerendpoint.h"
#include "providernetwork.h"

ModelsService::ModelsService(QNetworkAccessManager *network)
    : m_network(network)
{ }

ModelsFetch *ModelsService::fetchModels(const Provider &provider, QObject *parent) const
{
    auto *fetch = new ModelsFetch(parent);
    auto request = makeRequest(provider);
    const auto network = ProviderNetwork::managerFor(m_network, provider.proxy);
    // An error in the request hides a proxy problem, since the proxy is looked at only once the
    // request is good.
    if (auto *error = std::get_if<ModelsFetchError>(&request))
        fetch->failSoon(*error);
    else if (!network)
        fetch->failSoon(ModelsFetchError::invalidSettings(ProxyAddress::problem(provider.proxy)));
    else
        fetch->send(*network, std::get<QNetworkRequest>(request));
    return fetch;
}

std::variant<QNetworkRequest, ModelsFetchError> ModelsService::makeRequest(const Provider &provider)
{
    // The order of the checks decides which error is seen: key missing, then base URL, then key
    // characters, then extra headers.
    if (provider.needsKey() && provider.apiKey.isEmpty())
        return ModelsFetchError::missingAPIKey();
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, QStringLiteral("/models"));
    if (!url)
        return ModelsFetchError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    // Filled in only for HeaderFault::header, the one case that reads it.
    QString headerProblem;
    switch (ProviderEndpoint::setHeaders(request, provider, &headerProblem)) {
    case ProviderEndpoint::HeaderFault::key:
        return ModelsFetchError::invalidAPIKey();
    case ProviderEndpoint::HeaderFault::header:
        return ModelsFetchError::invalidSettings(headerProblem);
    case ProviderEndpoint::HeaderFault::none:
        break;
    }
    return request;
}
