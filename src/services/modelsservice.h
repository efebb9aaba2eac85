#pragma once

#include "model/provider.h"
#include "modelsfetch.h"
#include "modelsfetcherror.h"

#include <QNetworkRequest>
#include <QStringList>
#include <variant>

class QNetworkAccessManager;

// Stateless client of a provider's model list (GET <base URL>/models, both wires). Cheap to
// make wherever needed; several fetches may run at once. It reads only the provider's key (none
// for noKey), base URL, wire, extra headers and proxy. Failures: missingAPIKey (checked first), invalidBaseURL,
// invalidAPIKey (a key with a control character; nothing is sent), the transport's error, http(status, body) with the
// body's line breaks kept, listTooLong, or the shape error of ModelList.
class ModelsService
{
public:
    explicit ModelsService(QNetworkAccessManager *network);

    ModelsFetch *fetchModels(const Provider &provider, QObject *parent = nullptr) const;

    static std::variant<QNetworkRequest, ModelsFetchError> makeRequest(const Provider &provider);

private:
    QNetworkAccessManager *m_network;
};
