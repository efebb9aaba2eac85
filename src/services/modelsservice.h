#pragma once

#include "chatserviceerror.h"
#include "model/provider.h"
#include "modelsfetch.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QStringList>
#include <variant>

class QNetworkAccessManager;

// Stateless client of a provider's model list (GET <base URL>/models, both wires). Cheap to
// make wherever needed; several fetches may run at once. It reads only the provider's key,
// base URL and wire. Failures: missingAPIKey (checked first), invalidBaseURL, the transport's
// error, http(status, body) with the body's line breaks kept, or the shape error of parseModels.
class ModelsService
{
public:
    explicit ModelsService(QNetworkAccessManager *network);

    ModelsFetch *fetchModels(const Provider &provider, QObject *parent = nullptr) const;

    static std::variant<QNetworkRequest, ChatServiceError> makeRequest(const Provider &provider);
    // Pure: the ids of {"data":[{"id":...},...]} in UnicodeOrder (elements without a string id
    // skipped, duplicates kept), or decoding("Unexpected /models response shape").
    static std::variant<QStringList, ChatServiceError> parseModels(const QByteArray &body);

private:
    QNetworkAccessManager *m_network;
};
