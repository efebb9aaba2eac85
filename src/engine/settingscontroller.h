#pragma once

#include "export/filechooser.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>

class BackupController;
class ProviderEditorController;
class QNetworkAccessManager;

Q_MOC_INCLUDE("engine/providereditorcontroller.h")

// The behaviour of the settings window: which provider its list selects (its own choice, not the
// provider the main window chats with), adding from a preset, removing, the editor of the
// selected provider, and the backup bar. A new editor is made whenever the selection names
// another provider, so its fields start fresh; none exists while the selection names no stored
// provider. Set the stores and the file chooser first. Main thread only.
class SettingsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProviderStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChats NOTIFY chatsChanged)
    Q_PROPERTY(FileChooser *fileChooser READ fileChooser WRITE setFileChooser NOTIFY fileChooserChanged)
    // Upper-case UUID text of the selected provider; empty when none.
    Q_PROPERTY(QString selection READ selectionText NOTIFY selectionChanged)
    // Row of the selection in the store's list model; -1 when none.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY selectionChanged)
    Q_PROPERTY(ProviderEditorController *editor READ editor NOTIFY editorChanged)
    // The preset names, in the order addPreset() takes them.
    Q_PROPERTY(QStringList presetNames READ presetNames CONSTANT)
    // The preset menu's two groups, "Cloud" and "On this computer" (local servers), as indexes
    // into presetNames, each in preset order.
    Q_PROPERTY(QList<int> cloudPresets READ cloudPresets CONSTANT)
    Q_PROPERTY(QList<int> localPresets READ localPresets CONSTANT)
    // The backup bar's note; empty when there is none.
    Q_PROPERTY(QString backupNote READ backupNote NOTIFY backupNoteChanged)
    // The backup chosen for import is protected: the window asks for its passphrase.
    Q_PROPERTY(bool backupPassphraseNeeded READ backupPassphraseNeeded NOTIFY backupPassphraseNeededChanged)

public:
    explicit SettingsController(QObject *parent = nullptr);
    explicit SettingsController(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~SettingsController() override;

    ProviderStore *store() const { return m_store; }
    void setStore(ProviderStore *store);
    ConversationStore *chats() const { return m_chats; }
    void setChats(ConversationStore *chats);
    FileChooser *fileChooser() const { return m_fileChooser; }
    void setFileChooser(FileChooser *chooser);

    std::optional<QUuid> selection() const { return m_selection; }
    void setSelection(std::optional<QUuid> selection);
    QString selectionText() const;
    int selectedRow() const;
    bool canRemove() const { return m_selection.has_value(); }
    ProviderEditorController *editor() const { return m_editor; }
    QStringList presetNames() const;
    static QList<int> cloudPresets();
    static QList<int> localPresets();
    QString backupNote() const;
    bool backupPassphraseNeeded() const;

    // The window shows: with no selection yet, select the chat provider, else the first one.
    Q_INVOKABLE void onShown();
    Q_INVOKABLE void select(int row);
    // Moves the selection one row up (-1) or down (1), staying inside the list.
    Q_INVOKABLE void selectAdjacent(int step);
    // Adds a new provider made from the preset at `index` and selects it.
    Q_INVOKABLE void addPreset(int index);
    // Removes the selected provider and selects the first one left.
    Q_INVOKABLE void removeSelected();
    // With a passphrase the backup is written in its protected form.
    Q_INVOKABLE void exportConfig(const QString &passphrase = QString());
    Q_INVOKABLE void importConfig();
    Q_INVOKABLE void importProtectedConfig(const QString &passphrase);
    Q_INVOKABLE void cancelProtectedImport();

signals:
    void storeChanged();
    void chatsChanged();
    void fileChooserChanged();
    void selectionChanged();
    void selectedRowChanged();
    void editorChanged();
    void backupNoteChanged();
    void backupPassphraseNeededChanged();

private:
    std::optional<QUuid> storeSelectionOrFirst() const;
    void syncEditor();
    void makeBackup();

    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QNetworkAccessManager *m_network;
    QPointer<ProviderStore> m_store;
    QPointer<ConversationStore> m_chats;
    QPointer<FileChooser> m_fileChooser;
    std::optional<QUuid> m_selection;
    ProviderEditorController *m_editor = nullptr;
    BackupController *m_backup = nullptr;
};
