/*
 * Loads the provider list and the selection once, in the constructor, and answers lookups from
 * that copy. find() turns a name, an id or an empty text into one provider or a reason for the
 * failure. readKeys() works on a list the caller passes in, not on the loaded one, and blocks in a
 * local event loop until the secret store has answered.
 */
#include "storedproviders.h"

#include "model/jsonread.h"
#include "model/providerpreferences.h"
#include "model/secretstore.h"

#include <QEventLoop>

StoredProviders::StoredProviders()
{
    const ProviderPreferences preferences;
    const ProviderPreferences::Loaded loaded = preferences.decodeProviders();
    m_providers = loaded.providers;
    m_problem = loaded.problem;
    const auto stored = preferences.readSelectedID();
    // A stored id counts only if a loaded provider has it; otherwise the first provider is
    // selected, and with an empty list none is.
    const bool storedExists = stored && std::any_of(m_providers.begin(), m_providers.end(), [&](const Provider &p) {
        return p.id == *stored;
    });
    if (storedExists)
        m_selectedID = stored;
    else if (!m_providers.isEmpty())
        m_selectedID = m_providers.first().id;
}

std::optional<Provider> StoredProviders::find(const QString &nameOrId, QString *error) const
{
    // On each failing path error is written without a check, so it must not be null; on success it
    // is left untouched.
    if (!m_problem.isEmpty()) {
        *error = QStringLiteral("the stored provider list cannot be read (%1)").arg(m_problem);
        return std::nullopt;
    }
    if (m_providers.isEmpty()) {
        *error = QStringLiteral("no providers are configured; add one in Orvane's settings");
        return std::nullopt;
    }
    // This finds a provider whenever it is reached, because the constructor selects a member of
    // any list that is not empty.
    if (nameOrId.isEmpty()) {
        for (const Provider &provider : m_providers) {
            if (provider.id == m_selectedID)
                return provider;
        }
    }
    if (const auto id = JsonRead::parseUuid(nameOrId)) {
        for (const Provider &provider : m_providers) {
            if (provider.id == *id)
                return provider;
        }
    }
    // The exact pass comes first so that names differing only in case can be told apart. With
    // "Work" and "work" stored, "work" matches one exactly, while "WORK" matches none exactly and
    // then both, which gives the error listing their ids.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        Providers named;
        for (const Provider &provider : m_providers) {
            if (provider.name.compare(nameOrId, sensitivity) == 0)
                named.append(provider);
        }
        if (named.size() == 1)
            return named.first();
        if (named.size() > 1) {
            QStringList ids;
            for (const Provider &provider : named)
                ids.append(JsonRead::uuidString(provider.id));
            *error = QStringLiteral("%1 providers are named '%2'; give one of their ids: %3")
                         .arg(named.size())
                         .arg(nameOrId, ids.join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }
    *error = QStringLiteral("no provider is named '%1' or has that id; 'orvane-cli providers' lists them").arg(nameOrId);
    return std::nullopt;
}

QList<StoredProviders::KeyState> StoredProviders::readKeys(Providers &providers)
{
    QList<KeyState> states(providers.size(), KeyState::set);
    SecretStore secrets(ProviderKeyring::serviceName);
    for (qsizetype i = 0; i < providers.size(); ++i) {
        // A provider that already carries a key keeps it and the preset state "set", without a
        // request.
        if (!providers.at(i).apiKey.isEmpty())
            continue;
        states[i] = KeyState::loading;
        // The callback refers to the local states and secrets and to the caller's list, so this
        // method must not return while a request is pending. Each answer writes only to its own
        // index, whatever order the answers come in.
        secrets.read(ProviderKeyring::entryName(providers.at(i).id),
                     [&, i](SecretStore::ReadOutcome outcome, const QString &key) {
                         if (outcome == SecretStore::ReadOutcome::failed)
                             m_secretStoreFailure = secrets.lastFailure();
                         providers[i].apiKey = key;
                         states[i] = outcome == SecretStore::ReadOutcome::failed ? KeyState::unavailable
                             : key.isEmpty()                                     ? KeyState::notSet
                                                                                 : KeyState::set;
                     });
    }
    // If every provider already had a key, nothing was requested, and waiting for idle could then
    // block for good.
    if (secrets.pendingJobs() > 0) {
        QEventLoop loop;
        QObject::connect(&secrets, &SecretStore::idle, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return states;
}
