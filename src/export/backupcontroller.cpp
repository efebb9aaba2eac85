/*
 * Runs exports and imports through ConfigArchive and turns their outcomes into the note and the
 * signals. Importing a protected file takes two steps: importConfig() keeps its path in
 * m_protectedPath, which is also the passphraseNeeded state, and importProtected() or
 * cancelProtectedImport() clears it and finishes. Import outcomes other than that pause end in
 * endImport().
 */
#include "backupcontroller.h"

#include "configarchive.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"

#include <QPointer>

BackupController::BackupController(ProviderStore *providers, ConversationStore *conversations, FileChooser *dialogs,
                                   QObject *parent)
    : QObject(parent)
    , m_providers(providers)
    , m_conversations(conversations)
    , m_dialogs(dialogs)
{ }

void BackupController::exportConfig(const QString &passphrase)
{
    // The callback may run after this object is gone, so it holds a QPointer instead of a bare
    // this. The false is keyringLocked: a key that is simply not set does not stop the export.
    ConfigArchive::exportConfig(
        *m_dialogs, *m_providers, *m_conversations,
        [self = QPointer(this)](const ConfigArchive::Outcome &outcome) {
            if (!self)
                return;
            if (outcome.kind == ConfigArchive::Outcome::Kind::done)
                self->setNote(tr("Config exported."));
            else if (outcome.kind == ConfigArchive::Outcome::Kind::failed)
                self->setNote(outcome.failure);
        },
        false, passphrase);
}

void BackupController::importConfig()
{
    // Drops a protected file still waiting from an earlier import, so a later passphrase cannot be
    // applied to it.
    setProtectedPath({});
    ConfigArchive::importConfig(*m_dialogs, *m_providers, *m_conversations,
                                [self = QPointer(this)](const ConfigArchive::Outcome &outcome) {
                                    if (!self)
                                        return;
                                    if (outcome.kind == ConfigArchive::Outcome::Kind::needsPassphrase)
                                        self->setProtectedPath(outcome.path);
                                    else
                                        self->endImport(outcome);
                                });
}

void BackupController::importProtected(const QString &passphrase)
{
    if (m_protectedPath.isEmpty())
        return;
    // Copied first, because clearing the member would lose the path. It is cleared whatever the
    // result, so after a wrong passphrase the file has to be chosen again.
    const QString path = m_protectedPath;
    setProtectedPath({});
    // Handled here because readAndMerge() would answer an empty passphrase with needsPassphrase,
    // an outcome endImport() has no note for.
    if (passphrase.isEmpty()) {
        endImport({ConfigArchive::Outcome::Kind::failed, tr("Import failed: no passphrase was given.")});
        return;
    }
    endImport(ConfigArchive::readAndMerge(path, *m_providers, *m_conversations, passphrase));
}

void BackupController::cancelProtectedImport()
{
    if (m_protectedPath.isEmpty())
        return;
    setProtectedPath({});
    endImport({ConfigArchive::Outcome::Kind::cancelled});
}

void BackupController::endImport(const ConfigArchive::Outcome &outcome)
{
    if (outcome.kind == ConfigArchive::Outcome::Kind::done)
        setNote(tr("Config imported."));
    else if (outcome.kind == ConfigArchive::Outcome::Kind::failed)
        setNote(outcome.failure);
    // Sent after the merge, so the choice is made from the provider list as it stands with the
    // imported entries.
    emit importEnded(providerToSelect());
}

void BackupController::setProtectedPath(const QString &path)
{
    if (path == m_protectedPath)
        return;
    m_protectedPath = path;
    emit passphraseNeededChanged();
}

void BackupController::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}

QString BackupController::providerToSelect() const
{
    if (const auto selected = m_providers->selectedID())
        return JsonRead::uuidString(*selected);
    const auto &providers = m_providers->providers();
    return providers.isEmpty() ? QString() : JsonRead::uuidString(providers.first().id);
}
