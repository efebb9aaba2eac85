#include "providerstore.h"

#include "jsonread.h"

#include <algorithm>

ProviderStore::ProviderStore(QObject *parent)
    : ProviderStore(StoreAccess::readWrite, parent)
{ }

ProviderStore::ProviderStore(StoreAccess access, QObject *parent)
    : QObject(parent)
    , m_access(access)
    , m_model(new ProviderListModel(this))
    , m_keyring(new ProviderKeyring(this))
{
    connect(m_keyring, &ProviderKeyring::keyArrived, this, &ProviderStore::takeArrivedKey);
    connect(m_keyring, &ProviderKeyring::preferencesOutdated, this, &ProviderStore::persist);
    connect(m_keyring, &ProviderKeyring::pendingJobsChanged, this, &ProviderStore::pendingKeychainJobsChanged);
    connect(m_keyring, &ProviderKeyring::idle, this, &ProviderStore::keychainIdle);

    const ProviderPreferences::Loaded loaded
        = writes() ? m_preferences.readProviders() : m_preferences.decodeProviders();
    m_loadProblem = loaded.problem;
    m_model->resetTo(loaded.providers);
    if (writes())
        m_keyring->start(loaded.providers);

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
    if (writes())
        m_keyring->keyChanged(provider.id, QString(), provider.apiKey, false);
    persist();
    if (!m_selectedID)
        setSelectedID(provider.id);
}

void ProviderStore::update(const Provider &provider)
{
    const int row = m_model->indexOf(provider.id);
    if (row < 0)
        return;
    const QString before = providers().at(row).apiKey;
    m_model->replace(row, provider);
    if (writes())
        m_keyring->keyChanged(provider.id, before, provider.apiKey, true);
    persist();
}

void ProviderStore::merge(const Providers &incoming)
{
    for (const Provider &provider : incoming) {
        const int row = m_model->indexOf(provider.id);
        QString before;
        if (row >= 0) {
            before = providers().at(row).apiKey;
            m_model->replace(row, provider);
        } else {
            m_model->append(provider);
        }
        if (writes())
            m_keyring->keyChanged(provider.id, before, provider.apiKey, false);
    }
    persist();
    selectFirstIfNone();
}

void ProviderStore::remove(const QUuid &id)
{
    for (int row = m_model->indexOf(id); row >= 0; row = m_model->indexOf(id))
        m_model->removeAt(row);
    if (writes())
        m_keyring->providerRemoved(id);
    persist();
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
    if (row >= 0 && providers().at(row).apiKey.isEmpty())
        m_keyring->read(id);
}

void ProviderStore::takeArrivedKey(const QUuid &id, const QString &key)
{
    const int row = m_model->indexOf(id);
    // A key in memory is newer than the stored one.
    if (row < 0 || !providers().at(row).apiKey.isEmpty())
        return;
    Provider provider = providers().at(row);
    provider.apiKey = key;
    m_model->replace(row, provider);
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
    Providers blanked = providers();
    for (Provider &provider : blanked)
        provider.apiKey = m_keyring->keyForPreferences(provider.id);
    takeOthersChanges(m_preferences.writeProviders(blanked));
    emit providersChanged();
}

void ProviderStore::takeOthersChanges(const Providers &written)
{
    // Another program's providers, as the merged write left them; keys stay in memory.
    for (int row = int(providers().size()) - 1; row >= 0; --row) {
        const QUuid id = providers().at(row).id;
        if (std::none_of(written.begin(), written.end(), [&](const Provider &p) { return p.id == id; }))
            m_model->removeAt(row);
    }
    for (const Provider &provider : written) {
        const int row = m_model->indexOf(provider.id);
        if (row < 0) {
            m_model->append(provider);
            m_keyring->read(provider.id);
            continue;
        }
        Provider kept = provider;
        kept.apiKey = providers().at(row).apiKey;
        if (!(kept == providers().at(row)))
            m_model->replace(row, kept);
    }
    if (m_selectedID && m_model->indexOf(*m_selectedID) < 0)
        setSelectedID(providers().isEmpty() ? std::nullopt : std::optional(providers().first().id));
}
