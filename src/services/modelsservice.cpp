#include "modelsservice.h"

#include "providerendpoint.h"
#include "text/unicodeorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ModelsService::ModelsService(QNetworkAccessManager *network)
    : m_network(network)
{
}

ModelsFetch *ModelsService::fetchModels(const Provider &provider, QObject *parent) const
{
    auto *fetch = new ModelsFetch(parent);
    auto request = makeRequest(provider);
    if (auto *error = std::get_if<ChatServiceError>(&request))
        fetch->failSoon(*error);
    else
        fetch->send(m_network, std::get<QNetworkRequest>(request));
    return fetch;
}

std::variant<QNetworkRequest, ChatServiceError> ModelsService::makeRequest(const Provider &provider)
{
    if (provider.apiKey.isEmpty())
        return ChatServiceError::missingAPIKey();
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, QStringLiteral("/models"));
    if (!url)
        return ChatServiceError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    ProviderEndpoint::setKeyHeaders(request, provider.wire, provider.apiKey);
    return request;
}

std::variant<QStringList, ChatServiceError> ModelsService::parseModels(const QByteArray &body)
{
    const ChatServiceError shapeError = ChatServiceError::decoding(QStringLiteral("Unexpected /models response shape"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return shapeError;
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isArray())
        return shapeError;
    QStringList ids;
    for (const QJsonValue &model : data.toArray()) {
        if (!model.isObject())
            return shapeError;
        const QJsonValue id = model.toObject().value(QLatin1String("id"));
        if (id.isString())
            ids.append(id.toString());
    }
    UnicodeOrder::sort(ids);
    return ids;
}
