#pragma once

#include "model/provider.h"
#include "model/providerkeyring.h"

#include <QList>
#include <optional>

// The providers as the window keeps them, read without changing anything: orvane-cli only
// reads. The list comes from the preferences, the selection with the window's fallback to the
// first provider, and the keys from the Secret Service when asked for.
class StoredProviders
{
public:
    using KeyState = ProviderKeyring::KeyState;

    StoredProviders();

    // Why "providers.v1" could not be used; empty when it could (or holds nothing).
    QString problem() const { return m_problem; }
    const Providers &providers() const { return m_providers; }
    std::optional<QUuid> selectedID() const { return m_selectedID; }

    // The provider with this id (any case) or this name (exact, else ignoring case); the
    // selected one for an empty text. None with the reason in error.
    std::optional<Provider> find(const QString &nameOrId, QString *error) const;

    // Fills in the keys from the Secret Service, waiting for its answers, and says for each
    // provider whether it has one. A key still kept in the preferences by an older version counts.
    QList<KeyState> readKeys(Providers &providers);
    // Why the last Secret Service request failed; empty when none did.
    QString secretStoreFailure() const { return m_secretStoreFailure; }

private:
    Providers m_providers;
    std::optional<QUuid> m_selectedID;
    QString m_problem;
    QString m_secretStoreFailure;
};
