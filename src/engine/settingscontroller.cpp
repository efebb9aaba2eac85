/*
 * Keeps the settings window's selection, editor and backup controller in step with the stores it
 * is given. Calls that change the selection go through setSelection(), which lets syncEditor()
 * replace the editor if needed before the change is announced. The store's providersChanged signal
 * leads to syncEditor() too, so an editor goes when its provider does. The backup controller
 * depends on the store, the chats and the file chooser, and is built anew whenever one of them is
 * replaced.
 */
#include "settingscontroller.h"

#include "export/backupcontroller.h"
#include "export/filechooser.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "providereditorcontroller.h"

#include <QNetworkAccessManager>

SettingsController::SettingsController(QObject *parent)
    : SettingsController(nullptr, parent)
{ }

// Without a manager from the caller it makes and owns one. m_ownNetwork is declared before
// m_network, so it is already set when the second initializer reads it.
SettingsController::SettingsController(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_ownNetwork(network ? nullptr : std::make_unique<QNetworkAccessManager>())
    , m_network(network ? network : m_ownNetwork.get())
{ }

// The editor uses the network manager: it goes first.
SettingsController::~SettingsController()
{
    // As a child object the editor would otherwise be deleted by the QObject destructor, which
    // runs only after the members, m_ownNetwork among them, are gone.
    delete m_editor;
}

void SettingsController::setStore(ProviderStore *store)
{
    if (store == m_store)
        return;
    // m_store is a QPointer, so a store destroyed meanwhile reads as null here and needs no
    // disconnect.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        connect(store, &ProviderStore::providersChanged, this, [this] {
            // A change that leaves the selected provider stored keeps its editor, and with it the
            // edits not yet saved.
            syncEditor();
            emit selectedRowChanged();
        });
    }
    makeBackup();
    syncEditor();
    emit storeChanged();
    emit selectedRowChanged();
}

void SettingsController::setChats(ConversationStore *chats)
{
    if (chats == m_chats)
        return;
    m_chats = chats;
    makeBackup();
    emit chatsChanged();
}

void SettingsController::setFileChooser(FileChooser *chooser)
{
    if (chooser == m_fileChooser)
        return;
    m_fileChooser = chooser;
    makeBackup();
    emit fileChooserChanged();
}

// Each of the three setters calls this, so they may come in any order; until all three objects are
// set there is no backup controller. Replacing one of them drops the old controller together with
// its note and its passphrase request, which is why both signals go out even when no new
// controller is made.
void SettingsController::makeBackup()
{
    delete m_backup;
    m_backup = nullptr;
    if (m_store && m_chats && m_fileChooser) {
        m_backup = new BackupController(m_store, m_chats, m_fileChooser, this);
        connect(m_backup, &BackupController::noteChanged, this, &SettingsController::backupNoteChanged);
        connect(m_backup, &BackupController::passphraseNeededChanged, this,
                &SettingsController::backupPassphraseNeededChanged);
        // The provider that the import names becomes the selection, which also brings up its
        // editor.
        connect(m_backup, &BackupController::importEnded, this,
                [this](const QString &providerID) { setSelection(JsonRead::parseUuid(providerID)); });
    }
    emit backupNoteChanged();
    emit backupPassphraseNeededChanged();
}

QString SettingsController::selectionText() const
{
    return m_selection ? JsonRead::uuidString(*m_selection) : QString();
}

int SettingsController::selectedRow() const
{
    return m_store && m_selection ? m_store->model()->indexOf(*m_selection) : -1;
}

QStringList SettingsController::presetNames() const
{
    QStringList names;
    for (const Provider &preset : Provider::presets())
        names.append(preset.name);
    return names;
}

QString SettingsController::backupNote() const
{
    return m_backup ? m_backup->note() : QString();
}

void SettingsController::setSelection(std::optional<QUuid> selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    // The editor is replaced before selectionChanged goes out, so a handler that reads editor() no
    // longer gets the previous provider's.
    syncEditor();
    emit selectionChanged();
    emit selectedRowChanged();
}

void SettingsController::syncEditor()
{
    // A selection can name a provider the store does not hold, for instance just after its
    // removal. That counts as nothing to edit, so the old editor goes and none takes its place.
    const bool stored = m_store && m_selection && m_store->model()->indexOf(*m_selection) >= 0;
    if (stored && m_editor && m_editor->providerID() == *m_selection)
        return;
    if (!stored && !m_editor)
        return;
    ProviderEditorController *previous = m_editor;
    m_editor = stored ? new ProviderEditorController(m_store, *m_selection, m_network, this) : nullptr;
    // Loaded before editorChanged, so views that switch to the new editor find its fields filled.
    if (m_editor)
        m_editor->load();
    emit editorChanged();
    // Views still hold the previous editor until they have seen the change.
    if (previous)
        previous->deleteLater();
}

std::optional<QUuid> SettingsController::storeSelectionOrFirst() const
{
    if (!m_store)
        return std::nullopt;
    if (const auto selected = m_store->selectedID())
        return selected;
    if (!m_store->providers().isEmpty())
        return m_store->providers().first().id;
    return std::nullopt;
}

void SettingsController::onShown()
{
    // A new selection makes and loads its editor through syncEditor(), so only an editor that
    // already exists needs the reload below.
    if (!m_selection)
        setSelection(storeSelectionOrFirst());
    // Each opening shows what is stored: edits left unsaved when the window closed are gone.
    else if (m_editor)
        m_editor->load();
}

void SettingsController::select(int row)
{
    if (m_store && row >= 0 && row < m_store->providers().size())
        setSelection(m_store->providers().at(row).id);
}

void SettingsController::selectAdjacent(int step)
{
    if (!m_store || m_store->providers().isEmpty())
        return;
    const int current = selectedRow();
    const int last = int(m_store->providers().size()) - 1;
    // With three rows, row 2 and step 1 clamp to row 2, and setSelection() then finds nothing to
    // change. Without a selected row, either direction starts at row 0.
    select(current < 0 ? 0 : std::clamp(current + step, 0, last));
}

namespace {
QList<int> presetsWhere(bool local)
{
    QList<int> indexes;
    const auto &presets = Provider::presets();
    for (int i = 0; i < presets.size(); ++i) {
        // A preset that needs no key counts as local, so the two groups together hold each preset
        // exactly once.
        if (presets.at(i).noKey == local)
            indexes.append(i);
    }
    return indexes;
}
} // namespace

QList<int> SettingsController::cloudPresets()
{
    return presetsWhere(false);
}

QList<int> SettingsController::localPresets()
{
    return presetsWhere(true);
}

void SettingsController::addPreset(int index)
{
    const auto &presets = Provider::presets();
    if (!m_store || index < 0 || index >= presets.size())
        return;
    const Provider &preset = presets.at(index);
    Provider provider;
    // A fresh ID lets the same preset be added several times as separate providers.
    provider.id = QUuid::createUuid();
    provider.name = preset.name;
    provider.wire = preset.wire;
    provider.baseURL = preset.baseURL;
    provider.model = preset.model;
    provider.noKey = preset.noKey;
    // The store must hold the provider before it is selected: syncEditor() makes an editor only
    // for an ID it finds in the store's model.
    m_store->add(provider);
    setSelection(provider.id);
}

void SettingsController::removeSelected()
{
    if (!m_store || !m_selection || m_store->model()->indexOf(*m_selection) < 0)
        return;
    m_store->remove(*m_selection);
    // Read after the removal, so first() is the first provider left; an empty list clears the
    // selection.
    setSelection(m_store->providers().isEmpty() ? std::nullopt : std::optional<QUuid>(m_store->providers().first().id));
}

void SettingsController::exportConfig(const QString &passphrase)
{
    // Backup requests made before the store, the chats and the file chooser are all set are
    // dropped, here and in the calls below.
    if (m_backup)
        m_backup->exportConfig(passphrase);
}

void SettingsController::importConfig()
{
    if (m_backup)
        m_backup->importConfig();
}

void SettingsController::importProtectedConfig(const QString &passphrase)
{
    if (m_backup)
        m_backup->importProtected(passphrase);
}

void SettingsController::cancelProtectedImport()
{
    if (m_backup)
        m_backup->cancelProtectedImport();
}

bool SettingsController::backupPassphraseNeeded() const
{
    return m_backup && m_backup->passphraseNeeded();
}
