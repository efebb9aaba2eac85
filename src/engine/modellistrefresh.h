#pragma once

#include "model/provider.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

class ProviderStore;
class QNetworkAccessManager;

// One fetch of a provider's model list that keeps what it gets: the list is saved as the
// cachedModels of the stored provider with the same id, as the store holds it when the list
// arrives (nothing else of it changes; nothing is saved when it or the store is gone), and then
// finished() reports it. A failure changes nothing and failed() reports its description. It
// reports exactly once, from the event loop, and deletes itself afterwards; destroyed earlier
// (with its parent), it abandons the fetch and saves nothing. Main thread only.
class ModelListRefresh : public QObject
{
    Q_OBJECT

public:
    // Starts at once, asking with the provider's fields as given (they need not be saved).
    ModelListRefresh(QNetworkAccessManager *network, const Provider &provider, ProviderStore *store,
                     QObject *parent = nullptr);

signals:
    void finished(const QStringList &models);
    void failed(const QString &description);

private:
    void save(const QStringList &models);

    QPointer<ProviderStore> m_store;
    QUuid m_providerId;
};
