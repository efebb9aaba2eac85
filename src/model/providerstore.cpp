/*
 * Keeps the provider list consistent across three places: the model in memory, the preferences on
 * disk and two keyrings for API keys and proxy credentials. A change goes to the model first, then
 * through secretsChanged to the keyrings, and then to persist, which writes a copy without the
 * secrets the keyrings have taken over and brings the merged result back into the model. Secrets
 * read from the keyrings arrive later and fill only fields that are still empty. A read-only store
 * changes the model alone.
 */
#include "providerstore.h"

#include "jsonread.h"
#include "proxyaddress.h"

#include <algorithm>

ProviderStore::ProviderStore(QObject *parent)
    : ProviderStore(StoreAccess::readWrite, parent)
{ }

ProviderStore::ProviderStore(StoreAccess access, QObject *parent)
    : QObject(parent)
    , m_access(access)
    , m_model(new ProviderListModel(this))
    , m_keyring(new ProviderKeyring(ProviderKeyring::Secret::apiKey, this))
    , m_proxyKeyring(new ProviderKeyring(ProviderKeyring::Secret::proxyCredentials, this))
{
    // Connected before start is called below, so no signal of the first jobs is missed.
    connect(m_keyring, &ProviderKeyring::keyArrived, this, &ProviderStore::takeArrivedKey);
    connect(m_proxyKeyring, &ProviderKeyring::keyArrived, this, &ProviderStore::takeArrivedProxyCredentials);
    for (ProviderKeyring *keyring : {m_keyring, m_proxyKeyring}) {
        connect(keyring, &ProviderKeyring::preferencesOutdated, this, &ProviderStore::persist);
        connect(keyring, &ProviderKeyring::pendingJobsChanged, this, &ProviderStore::pendingKeychainJobsChanged);
        connect(keyring, &ProviderKeyring::idle, this, &ProviderStore::keychainJobsEnded);
    }

    const ProviderPreferences::Loaded loaded
        = writes() ? m_preferences.readProviders() : m_preferences.decodeProviders();
    m_loadProblem = loaded.problem;
    m_model->resetTo(loaded.providers);
    if (writes()) {
        m_keyring->start(loaded.providers);
        // Providers without a proxy have no credentials to look for, and passing them on would
        // queue a pointless read for each.
        Providers proxied;
        std::copy_if(loaded.providers.begin(), loaded.providers.end(), std::back_inserter(proxied),
                     [](const Provider &provider) { return !provider.proxy.isEmpty(); });
        m_proxyKeyring->start(proxied);
    }

    m_selectedID = selectionAtStart(loaded.providers, m_preferences.readSelectedID());
    // Written either way, so a stored selection naming no provider is replaced now.
    if (writes())
        m_preferences.writeSelectedID(m_selectedID);
}

std::optional<QUuid> ProviderStore::selectionAtStart(const Providers &providers, std::optional<QUuid> stored)
{
    const auto named = [&](const Provider &provider) { return provider.id == stored; };
    if (stored && std::any_of(providers.begin(), providers.end(), named))
        return stored;
    if (!providers.isEmpty())
        return providers.first().id;
    return std::nullopt;
}

void ProviderStore::setSelectedID(std::optional<QUuid> id)
{
    // Stored even when the id is unchanged; only the signal depends on a real change.
    if (writes())
        m_preferences.writeSelectedID(id);
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectedIDChanged();
}

QString ProviderStore::selectedIDText() const
{
    return m_selectedID ? JsonRead::uuidString(*m_selectedID) : QString();
}

void ProviderStore::setSelectedIDText(const QString &id)
{
    // When parseUuid yields no id, the selection is cleared.
    setSelectedID(JsonRead::parseUuid(id));
}

std::optional<Provider> ProviderStore::selected() const
{
    if (!m_selectedID)
        return std::nullopt;
    const int row = m_model->indexOf(*m_selectedID);
    if (row < 0)
        return std::nullopt;
    return providers().at(row);
}

void ProviderStore::add(const Provider &provider)
{
    m_model->append(provider);
    // The default Provider stands for "nothing before". With removal off, adding a provider
    // without a key leaves an entry already stored under its id alone.
    secretsChanged(Provider(), provider, false);
    persist();
    if (!m_selectedID)
        setSelectedID(provider.id);
}

void ProviderStore::update(const Provider &provider)
{
    const int row = m_model->indexOf(provider.id);
    if (row < 0)
        return;
    // A copy, since replace overwrites the row a reference would point into.
    const Provider before = providers().at(row);
    m_model->replace(row, provider);
    secretsChanged(before, provider, true);
    persist();
}

void ProviderStore::merge(const Providers &incoming)
{
    for (const Provider &provider : incoming) {
        const int row = m_model->indexOf(provider.id);
        Provider before;
        if (row >= 0) {
            before = providers().at(row);
            m_model->replace(row, provider);
        } else {
            m_model->append(provider);
        }
        secretsChanged(before, provider, false);
    }
    // Once for the whole import, so the preferences file is not rewritten for each provider.
    persist();
    selectFirstIfNone();
}

void ProviderStore::remove(const QUuid &id)
{
    // indexOf finds the first match only, so the search repeats until the id is gone: with rows A,
    // B, A it removes row 0, then row 1, then gets -1.
    for (int row = m_model->indexOf(id); row >= 0; row = m_model->indexOf(id))
        m_model->removeAt(row);
    if (writes()) {
        m_keyring->providerRemoved(id);
        m_proxyKeyring->providerRemoved(id);
    }
    persist();
    // In a writing store, persist has normally moved a selection left without a provider already,
    // through takeOthersChanges. A read-only store returns early from persist and depends on this
    // check.
    if (m_selectedID == id)
        setSelectedID(providers().isEmpty() ? std::nullopt : std::optional(providers().first().id));
}

ProviderStore::KeyState ProviderStore::keyState(const QUuid &id) const
{
    const int row = m_model->indexOf(id);
    return row < 0 ? KeyState::notSet : m_keyring->state(providers().at(row));
}

void ProviderStore::readKey(const QUuid &id)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    const Provider &provider = providers().at(row);
    if (provider.apiKey.isEmpty() && !provider.noKey)
        m_keyring->read(id);
    if (!provider.proxy.isEmpty() && ProxyAddress::credentials(provider.proxy).isEmpty())
        m_proxyKeyring->read(id);
}

void ProviderStore::secretsChanged(const Provider &before, const Provider &after, bool removeWhenEmptied)
{
    if (!writes())
        return;
    // With removeWhenEmptied false, as in merge, an incoming record that has a proxy but no
    // credentials leaves the stored ones in place.
    m_keyring->keyChanged(after.id, before.apiKey, after.apiKey, removeWhenEmptied);
    // Dropping the proxy drops its credentials, whatever the caller's rule for keys.
    m_proxyKeyring->keyChanged(after.id, ProxyAddress::credentials(before.proxy),
                               ProxyAddress::credentials(after.proxy), removeWhenEmptied || after.proxy.isEmpty());
}

void ProviderStore::keychainJobsEnded()
{
    // Each keyring reports idle for itself, while the count covers both. If the API keys are done
    // and two proxy jobs still run, the sum is 2 and nothing is emitted until the other keyring
    // reports.
    if (pendingKeychainJobs() == 0)
        emit keychainIdle();
}

void ProviderStore::takeArrivedProxyCredentials(const QUuid &id, const QString &credentials)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    Provider provider = providers().at(row);
    // Credentials in memory are newer than the stored ones.
    if (provider.proxy.isEmpty() || !ProxyAddress::credentials(provider.proxy).isEmpty())
        return;
    provider.proxy = ProxyAddress::withCredentials(provider.proxy, credentials);
    // Not followed by persist: the credentials came from the keyring, and the preferences do not
    // carry them.
    m_model->replace(row, provider);
    emit providersChanged();
}

void ProviderStore::takeArrivedKey(const QUuid &id, const QString &key)
{
    // Looked up again on arrival, as the provider may have been removed while the read ran.
    const int row = m_model->indexOf(id);
    // A key in memory is newer than the stored one.
    if (row < 0 || !providers().at(row).apiKey.isEmpty())
        return;
    Provider provider = providers().at(row);
    provider.apiKey = key;
    m_model->replace(row, provider);
    // Emitted after the replacement, so a receiver already finds the key in the model.
    emit apiKeyArrived(id);
    emit providersChanged();
}

void ProviderStore::selectFirstIfNone()
{
    if (!m_selectedID)
        setSelectedID(providers().isEmpty() ? std::nullopt : std::optional(providers().first().id));
}

void ProviderStore::persist()
{
    if (!writes()) {
        emit providersChanged();
        return;
    }
    // Works on a copy, so the model keeps the secrets that are taken out here.
    Providers blanked = providers();
    for (Provider &provider : blanked) {
        // Empty unless an older key still waits for its move; such a key is written back, since
        // the preferences may hold its sole stored copy.
        provider.apiKey = m_keyring->keyForPreferences(provider.id);
        provider.proxy = ProxyAddress::withCredentials(ProxyAddress::withoutCredentials(provider.proxy),
                                                       m_proxyKeyring->keyForPreferences(provider.id));
    }
    // Comes before the signal, so listeners see the merged list.
    takeOthersChanges(m_preferences.writeProviders(blanked));
    emit providersChanged();
}

void ProviderStore::takeOthersChanges(const Providers &written)
{
    // Another program's providers, as the merged write left them; keys stay in memory.
    for (int row = int(providers().size()) - 1; row >= 0; --row) {
        const QUuid id = providers().at(row).id;
        // Rows are visited from the last to the first, so a removal does not shift those still to
        // be checked.
        if (std::none_of(written.begin(), written.end(), [&](const Provider &p) { return p.id == id; }))
            m_model->removeAt(row);
    }
    for (const Provider &provider : written) {
        const int row = m_model->indexOf(provider.id);
        if (row < 0) {
            m_model->append(provider);
            // A provider new to this store usually comes with its key blanked, so its secrets are
            // requested from the keyrings.
            readKey(provider.id);
            continue;
        }
        Provider kept = provider;
        // The written record had its key blanked, and taking it as it is would lose the key in
        // memory.
        kept.apiKey = providers().at(row).apiKey;
        kept.proxy = providers().at(row).proxy;
        // Compared without credentials, because the written proxy normally lacks them. If both
        // name host a, the proxy in memory stays, credentials included; if the other program
        // changed it to host b, the written one replaces it and the credentials for host a are not
        // carried over.
        if (ProxyAddress::withoutCredentials(provider.proxy) != ProxyAddress::withoutCredentials(kept.proxy))
            kept.proxy = provider.proxy;
        // Skips equal rows, so an ordinary save does not make views refresh the whole list.
        if (!(kept == providers().at(row)))
            m_model->replace(row, kept);
    }
    // The other program may have removed the selected provider. setSelectedID writes just the
    // selection, so this does not lead back into persist.
    if (m_selectedID && m_model->indexOf(*m_selectedID) < 0)
        setSelectedID(providers().isEmpty() ? std::nullopt : std::optional(providers().first().id));
}
