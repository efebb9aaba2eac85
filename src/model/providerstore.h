#pragma once

#include "provider.h"
#include "providerkeyring.h"
#include "providerlistmodel.h"
#include "providerpreferences.h"
#include "storeaccess.h"

#include <QObject>
#include <optional>

// The providers the user configured, in the order added, and the selected one. The list lives
// in the preferences under "providers.v1" with keys blanked, the selection under
// "selectedProviderID.v1", and each API key in the Secret Service, as are the credentials of a
// provider's own proxy (the preferences hold the proxy without them). Construction never waits on
// the Secret Service: the providers are there at once and their keys arrive later
// (apiKeyArrived); pendingKeychainJobs falls to zero (keychainIdle) when all keychain work is
// done. Every operation has written the preferences when it returns. Main thread only.
//
// A read-only store (StoreAccess::readOnly) starts with the same list and selection and writes
// nothing: an undecodable list is not copied aside, the selection is not written back, older keys
// in "providers.v1" stay there (and count as set), and no key is read until readKey asks for it.
// To wait for keys: when pendingKeychainJobs() is above zero, keychainIdle follows.
class ProviderStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProviderListModel *model READ model CONSTANT)
    // Upper-case UUID text of the selected provider; empty when none is selected.
    Q_PROPERTY(QString selectedID READ selectedIDText WRITE setSelectedIDText NOTIFY selectedIDChanged)
    Q_PROPERTY(int pendingKeychainJobs READ pendingKeychainJobs NOTIFY pendingKeychainJobsChanged)

public:
    using KeyState = ProviderKeyring::KeyState;

    explicit ProviderStore(QObject *parent = nullptr);
    explicit ProviderStore(StoreAccess access, QObject *parent = nullptr);

    // The selection a store starts with: the stored one when it names a provider, else the
    // first provider; none for an empty list.
    static std::optional<QUuid> selectionAtStart(const Providers &providers, std::optional<QUuid> stored);
    // Why "providers.v1" could not be decoded at start (the store then starts empty); empty when
    // it could or holds nothing.
    QString loadProblem() const { return m_loadProblem; }
    // Why the last write of the preferences did not reach the file (the values stay in memory and
    // the next write stores them all); empty after one that did. Keyring failures are separate
    // (keychainFailure). Always empty for a read-only store.
    QString saveProblem() const { return m_preferences.writeProblem(); }

    ProviderListModel *model() const { return m_model; }
    const Providers &providers() const { return m_model->providers(); }

    std::optional<QUuid> selectedID() const { return m_selectedID; }
    // Writes the selection to the preferences, or removes it for none.
    void setSelectedID(std::optional<QUuid> id);
    QString selectedIDText() const;
    void setSelectedIDText(const QString &id);
    // The first provider with the selected id; never another one.
    std::optional<Provider> selected() const;

    // Appends it; selects it when nothing is selected.
    void add(const Provider &provider);
    // Replaces the provider with the same id whole, key included; an unknown id changes nothing.
    // An emptied key removes its Secret Service entry.
    void update(const Provider &provider);
    // Imports by id (the incoming record wins) and appends new ones; selects the first when none
    // is. An incoming empty key does not remove a stored entry.
    void merge(const Providers &incoming);
    // Removes it and its Secret Service entry; a removed selection moves to the first provider.
    Q_INVOKABLE void remove(const QUuid &id);

    KeyState keyState(const QUuid &id) const;
    // Reads this provider's key from the Secret Service unless it is in memory or being read; it
    // arrives like the keys read at start. For a read-only store, which reads none by itself.
    void readKey(const QUuid &id);
    int pendingKeychainJobs() const { return m_keyring->pendingJobs() + m_proxyKeyring->pendingJobs(); }
    // Why the last keychain job that failed did; empty after a success.
    QString keychainFailure() const { return m_keyring->lastFailure(); }
    // Why the last key read that failed did, even after later successes: the reason behind
    // KeyState::unavailable.
    QString keyReadFailure() const { return m_keyring->readFailure(); }

signals:
    void selectedIDChanged();
    // After any change of the list made by an operation, and when a key arrived.
    void providersChanged();
    void apiKeyArrived(const QUuid &id);
    void pendingKeychainJobsChanged();
    void keychainIdle();

private:
    void takeArrivedKey(const QUuid &id, const QString &key);
    void takeArrivedProxyCredentials(const QUuid &id, const QString &credentials);
    void secretsChanged(const Provider &before, const Provider &after, bool removeWhenEmptied);
    void keychainJobsEnded();
    void selectFirstIfNone();
    void takeOthersChanges(const Providers &written);
    void persist();
    bool writes() const { return m_access == StoreAccess::readWrite; }

    StoreAccess m_access;
    ProviderPreferences m_preferences;
    ProviderListModel *m_model;
    ProviderKeyring *m_keyring;
    ProviderKeyring *m_proxyKeyring;
    std::optional<QUuid> m_selectedID;
    QString m_loadProblem;
};
