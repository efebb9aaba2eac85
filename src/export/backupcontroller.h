#pragma once

#include "configarchive.h"

#include <QObject>
#include <QString>

class ConversationStore;
class ProviderStore;

// The settings window's backup bar without its buttons: runs the export and the import and keeps
// the one-line note that reports the outcome ("Config exported.", "Config imported." or the
// failure). A cancelled dialog leaves the note as it was; nothing clears it by time. Export with
// a passphrase writes the protected form; an import of a protected file waits with
// passphraseNeeded set until importProtected() or cancelProtectedImport() is called.
// The stores and the dialogs must outlive it.
class BackupController : public QObject
{
    Q_OBJECT
    // Empty when there is nothing to show yet.
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    // The chosen import file is protected and its passphrase is to be asked for.
    Q_PROPERTY(bool passphraseNeeded READ passphraseNeeded NOTIFY passphraseNeededChanged)

public:
    BackupController(ProviderStore *providers, ConversationStore *conversations, FileChooser *dialogs,
                     QObject *parent = nullptr);

    QString note() const { return m_note; }
    bool passphraseNeeded() const { return !m_protectedPath.isEmpty(); }

    // An empty passphrase writes the plain form.
    Q_INVOKABLE void exportConfig(const QString &passphrase = QString());
    Q_INVOKABLE void importConfig();
    // The passphrase of the protected file chosen by importConfig(); a wrong one fails the
    // import (the note says so) and changes nothing.
    Q_INVOKABLE void importProtected(const QString &passphrase);
    Q_INVOKABLE void cancelProtectedImport();

signals:
    void noteChanged();
    void passphraseNeededChanged();
    // After every import, cancelled ones included: the provider the settings list should select
    // (the store's selection, else the first provider); empty when there are no providers.
    void importEnded(const QString &providerID);

private:
    void setNote(const QString &note);
    void endImport(const ConfigArchive::Outcome &outcome);
    void setProtectedPath(const QString &path);
    QString providerToSelect() const;

    ProviderStore *m_providers;
    ConversationStore *m_conversations;
    FileChooser *m_dialogs;
    QString m_note;
    QString m_protectedPath;
};
