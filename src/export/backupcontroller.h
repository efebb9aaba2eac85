#pragma once

#include <QObject>
#include <QString>

class ConversationStore;
class FileChooser;
class ProviderStore;

// The settings window's backup bar without its buttons: runs the export and the import and keeps
// the one-line note that reports the outcome ("Config exported.", "Config imported." or the
// failure). A cancelled dialog leaves the note as it was; nothing clears it by time.
// The stores and the dialogs must outlive it.
class BackupController : public QObject
{
    Q_OBJECT
    // Empty when there is nothing to show yet.
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

public:
    BackupController(ProviderStore *providers, ConversationStore *conversations, FileChooser *dialogs,
                     QObject *parent = nullptr);

    QString note() const { return m_note; }

    Q_INVOKABLE void exportConfig();
    Q_INVOKABLE void importConfig();

signals:
    void noteChanged();
    // After every import, cancelled ones included: the provider the settings list should select
    // (the store's selection, else the first provider); empty when there are no providers.
    void importEnded(const QString &providerID);

private:
    void setNote(const QString &note);
    QString providerToSelect() const;

    ProviderStore *m_providers;
    ConversationStore *m_conversations;
    FileChooser *m_dialogs;
    QString m_note;
};
