#pragma once

#include "provider.h"
#include "secretstore.h"

#include <QHash>
#include <QObject>
#include <QSet>

// Keeps one kind of the providers' secrets in the Secret Service (service "Orvane", one entry
// per provider, named by its upper-case id; a proxy's credentials under the id + ".proxy") for
// the provider store. Nothing here waits: keys read at
// start arrive later through keyArrived. An entry is removed only when the user emptied that
// provider's key or removed the provider, never because a read came back empty or failed, since
// a locked keyring answers "not found" for a key it holds. Older keys found in "providers.v1"
// are moved into the store; until a move succeeded the key stays in "providers.v1".
class ProviderKeyring : public QObject
{
    Q_OBJECT

public:
    enum class KeyState {
        set, // a key is in memory
        notSet, // none in memory and none found
        loading, // its read has not finished yet
        unavailable, // the read failed: the secret store could not be reached or refused
    };

    enum class Secret {
        apiKey,
        proxyCredentials, // the "user:password" of the provider's own proxy
    };

    explicit ProviderKeyring(Secret secret, QObject *parent = nullptr);

    // At start: moves each non-empty key of the loaded list into the store, reads the others.
    void start(const Providers &loaded);
    // Reads this provider's stored key, unless a read of it is running; a key found arrives
    // through keyArrived. Writes nothing, so a read-only provider store uses only this.
    void read(const QUuid &id);
    // After a provider's key changed from before to after in memory: writes it when the entry
    // does not hold it yet; removes the entry when the user emptied the key (removeWhenEmptied).
    void keyChanged(const QUuid &id, const QString &before, const QString &after, bool removeWhenEmptied);
    void providerRemoved(const QUuid &id);

    // What "apiKey" holds in "providers.v1" for this provider: an older key not moved yet, or "".
    QString keyForPreferences(const QUuid &id) const { return m_unmoved.value(id); }
    KeyState state(const Provider &provider) const;

    int pendingJobs() const { return m_secrets->pendingJobs(); }
    QString lastFailure() const { return m_secrets->lastFailure(); }
    // Why the last read that failed did; unlike lastFailure, a later success keeps it.
    QString readFailure() const { return m_readFailure; }

    static QString entryName(const QUuid &id, Secret secret = Secret::apiKey);
    // The provider's secret of this keyring's kind as it is in memory.
    QString secretOf(const Provider &provider) const;
    static inline const QString serviceName = QStringLiteral("Orvane");

signals:
    void keyArrived(const QUuid &id, const QString &key);
    // Keys left "providers.v1" (moved, replaced or removed): it should be written again.
    void preferencesOutdated();
    void pendingJobsChanged();
    void idle();

private:
    void move(const QUuid &id, const QString &key);
    void write(const QUuid &id, const QString &key);

    Secret m_secret;
    SecretStore *m_secrets;
    // What each entry holds as far as this run knows: read, written or being written.
    QHash<QUuid, QString> m_entries;
    QHash<QUuid, QString> m_unmoved;
    QSet<QUuid> m_reading;
    QSet<QUuid> m_unreadable;
    QString m_readFailure;
    int m_movesPending = 0;
    bool m_anyMoved = false;
};
