/*
 * Holds the fields as typed text, apart from the store, until save() turns them into settings. The
 * provider is looked up by its ID on each use rather than kept, so the code works on the store's
 * present data. Choosing another store or provider leaves the fields as they are; load() has to be
 * called to fill them.
 */
#include "conversationdefaultscontroller.h"

#include "model/jsonread.h"
#include "settingsfields.h"

void ConversationDefaultsController::setStore(ProviderStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store)
        connect(store, &ProviderStore::providersChanged, this, &ConversationDefaultsController::providerChanged);
    emit providerChanged();
    emit editedChanged();
}

QString ConversationDefaultsController::providerID() const
{
    return m_providerID ? JsonRead::uuidString(*m_providerID) : QString();
}

void ConversationDefaultsController::setProviderID(const QString &id)
{
    // Text that is no UUID parses to a null one and counts as no provider, so going from empty to
    // "abc" signals nothing.
    const QUuid uuid(id);
    const std::optional<QUuid> parsed = uuid.isNull() ? std::nullopt : std::optional(uuid);
    if (parsed == m_providerID)
        return;
    m_providerID = parsed;
    emit providerChanged();
    // The fields are unchanged, but problem depends on the wire of the provider now chosen.
    emit editedChanged();
}

std::optional<Provider> ConversationDefaultsController::provider() const
{
    if (!m_store || !m_providerID)
        return std::nullopt;
    for (const Provider &provider : m_store->providers()) {
        if (provider.id == *m_providerID)
            return provider;
    }
    return std::nullopt;
}

bool ConversationDefaultsController::isSet() const
{
    const auto found = provider();
    return found && !found->conversationDefaults.isEmpty();
}

void ConversationDefaultsController::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit editedChanged();
}

std::optional<ConversationSettings> ConversationDefaultsController::parse(QString *problem) const
{
    const auto found = provider();
    // Without a provider the fields are still checked, by the openAI rules; save() refuses
    // separately in that case.
    return m_fields.parse(found ? found->wire : ProviderWire::openAI, problem);
}

QString ConversationDefaultsController::problem() const
{
    QString problem;
    parse(&problem);
    return problem;
}

void ConversationDefaultsController::load()
{
    const auto found = provider();
    m_fields = SettingsFields::of(found ? found->conversationDefaults : ConversationSettings {});
    emit editedChanged();
}

void ConversationDefaultsController::clear()
{
    // This also empties the thinking budget and effort that are carried along unseen, so a
    // following save() removes them too.
    m_fields = {};
    emit editedChanged();
}

bool ConversationDefaultsController::save()
{
    std::optional<Provider> found = provider();
    QString problem;
    const auto settings = parse(&problem);
    if (!found || !settings || !m_store)
        return false;
    // Only the defaults are replaced in a fresh copy, so the provider's other values go back as
    // the store holds them.
    found->conversationDefaults = *settings;
    m_store->update(*found);
    return true;
}
