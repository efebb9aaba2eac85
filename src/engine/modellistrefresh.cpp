/*
 * Starts a model list fetch on construction and turns its outcome into one signal. On success
 * save() runs before finished(), so the store is dealt with by the time a receiver reacts. Both
 * paths end in deleteLater(), which lets the running signal unwind before the object goes.
 */
#include "modellistrefresh.h"

#include "model/providerstore.h"
#include "services/modelsservice.h"

ModelListRefresh::ModelListRefresh(QNetworkAccessManager *network, const Provider &provider, ProviderStore *store,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_providerId(provider.id)
{
    // The fetch never reports from inside fetchModels, so connecting afterwards misses nothing.
    ModelsFetch *fetch = ModelsService(network).fetchModels(provider, this);
    connect(fetch, &ModelsFetch::finished, this, [this](const QStringList &models) {
        save(models);
        emit finished(models);
        deleteLater();
    });
    connect(fetch, &ModelsFetch::failed, this, [this](const auto &error) {
        emit failed(error.description());
        deleteLater();
    });
}

void ModelListRefresh::save(const QStringList &models)
{
    if (!m_store)
        return;
    const int row = m_store->model()->indexOf(m_providerId);
    if (row < 0)
        return;
    // Working from the store's current copy matters: writing back the provider given at
    // construction would undo edits made during the fetch.
    Provider provider = m_store->providers().at(row);
    provider.cachedModels = models;
    m_store->update(provider);
}
