/*
 * Carries one kind of provider secret between memory and the secret store through asynchronous
 * jobs. start sends each provider either to a move or to a read, and the answers come back later
 * in callbacks. The sets and hashes keyed by provider id decide what such an answer still means:
 * m_reading marks a wanted read, m_entries what the store should hold, and m_unmoved the older
 * keys that the preferences must go on carrying.
 */
#include "providerkeyring.h"

#include "jsonread.h"
#include "proxyaddress.h"

ProviderKeyring::ProviderKeyring(Secret secret, QObject *parent)
    : QObject(parent)
    , m_secret(secret)
    , m_secrets(new SecretStore(serviceName, this))
{
    connect(m_secrets, &SecretStore::pendingJobsChanged, this, &ProviderKeyring::pendingJobsChanged);
    connect(m_secrets, &SecretStore::idle, this, &ProviderKeyring::idle);
}

QString ProviderKeyring::entryName(const QUuid &id, Secret secret)
{
    // The suffix keeps the two kinds apart: both keyrings use the same service name, so without it
    // a provider's proxy credentials and API key would share one entry.
    return JsonRead::uuidString(id) + (secret == Secret::proxyCredentials ? QStringLiteral(".proxy") : QString());
}

QString ProviderKeyring::secretOf(const Provider &provider) const
{
    return m_secret == Secret::apiKey ? provider.apiKey : ProxyAddress::credentials(provider.proxy);
}

void ProviderKeyring::start(const Providers &loaded)
{
    for (const Provider &provider : loaded) {
        if (const QString secret = secretOf(provider); secret.isEmpty())
            read(provider.id);
        else
            move(provider.id, secret);
    }
}

void ProviderKeyring::read(const QUuid &id)
{
    if (m_reading.contains(id))
        return;
    m_reading.insert(id);
    m_secrets->read(entryName(id, m_secret), [this, id](SecretStore::ReadOutcome outcome, const QString &key) {
        // Not wanted any more when the key was changed in memory while the read ran.
        if (!m_reading.remove(id))
            return;
        if (outcome == SecretStore::ReadOutcome::failed) {
            m_unreadable.insert(id);
            m_readFailure = m_secrets->lastFailure();
        } else {
            // An answer of "not found" also clears an earlier failure, so state goes from
            // unavailable to notSet.
            m_unreadable.remove(id);
        }
        if (outcome != SecretStore::ReadOutcome::found || key.isEmpty())
            return;
        m_entries.insert(id, key);
        emit keyArrived(id, key);
    });
}

void ProviderKeyring::move(const QUuid &id, const QString &key)
{
    // Recorded before the write is queued, so keyForPreferences returns the key while the write
    // runs and after it failed.
    m_unmoved.insert(id, key);
    m_entries.insert(id, key);
    ++m_movesPending;
    m_secrets->write(entryName(id, m_secret), key, [this, id](bool ok) {
        if (ok) {
            m_unmoved.remove(id);
            m_anyMoved = true;
        }
        // With three moves pending and one failing, the count goes 3, 2, 1, 0 and the signal comes
        // once, at 0. If all three fail, nothing is emitted.
        if (--m_movesPending == 0 && m_anyMoved)
            emit preferencesOutdated();
    });
}

void ProviderKeyring::write(const QUuid &id, const QString &key)
{
    // Recorded before the answer: a failed write is not retried on every save, only when the
    // key changes again (the key stays in memory for the run).
    m_entries.insert(id, key);
    m_secrets->write(entryName(id, m_secret), key, [this, id](bool ok) {
        if (ok && m_unmoved.remove(id) > 0)
            emit preferencesOutdated();
    });
}

void ProviderKeyring::keyChanged(const QUuid &id, const QString &before, const QString &after, bool removeWhenEmptied)
{
    if (after != before)
        m_reading.remove(id);
    if (!after.isEmpty()) {
        const auto known = m_entries.constFind(id);
        // After a removal the record is an empty string, which differs from a non-empty key, so
        // setting the same key again writes it.
        if (known == m_entries.constEnd() || *known != after)
            write(id, after);
    } else if (!before.isEmpty() && removeWhenEmptied) {
        providerRemoved(id);
    }
}

void ProviderKeyring::providerRemoved(const QUuid &id)
{
    m_reading.remove(id);
    m_unmoved.remove(id);
    m_entries.insert(id, QString());
    m_secrets->remove(entryName(id, m_secret), [](bool) {});
}

ProviderKeyring::KeyState ProviderKeyring::state(const Provider &provider) const
{
    if (!secretOf(provider).isEmpty())
        return KeyState::set;
    // Tested before m_unreadable, so a new read after a failed one shows as loading.
    if (m_reading.contains(provider.id))
        return KeyState::loading;
    if (m_unreadable.contains(provider.id))
        return KeyState::unavailable;
    return KeyState::notSet;
}
