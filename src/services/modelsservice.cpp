/*
 * Checks a provider's settings, then starts a model-list fetch. The fetch exists before the
 * checks, so a bad setting is reported through its failed() signal and the caller handles one
 * path.
 */
#include "modelsservice.h"

#include "providerendpoint.h"

ModelsService::ModelsService(QNetworkAccessManager *network)
    : m_network(network)
{ }

ModelsFetch *ModelsService::fetchModels(const Provider &provider, QObject *parent) const
{
    auto *fetch = new ModelsFetch(parent);
    auto request = makeRequest(provider);
    if (auto *error = std::get_if<ModelsFetchError>(&request))
        fetch->failSoon(*error);
    else
        fetch->send(m_network, std::get<QNetworkRequest>(request));
    return fetch;
}

// The first problem found is the one returned: with an empty key and a bad base URL the result is
// missingAPIKey. Being static, it needs no network manager.
std::variant<QNetworkRequest, ModelsFetchError> ModelsService::makeRequest(const Provider &provider)
{
    if (provider.apiKey.isEmpty())
        return ModelsFetchError::missingAPIKey();
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, QStringLiteral("/models"));
    if (!url)
        return ModelsFetchError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    if (!ProviderEndpoint::setKeyHeaders(request, provider.wire, provider.apiKey))
        return ModelsFetchError::invalidAPIKey();
    return request;
}
