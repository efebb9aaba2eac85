/*
 * Starts an export or import through ConfigArchive and turns the outcome it hands back into the
 * note. Both operations finish in a callback, which may run after the dialog closes or, for a
 * refused export, before the call returns. An import also announces which provider to select,
 * worked out from the store once the merge is over.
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

void BackupController::exportConfig()
{
    ConfigArchive::exportConfig(*m_dialogs, *m_providers, *m_conversations,
                                [self = QPointer(this)](const ConfigArchive::Outcome &outcome) {
                                    // The callback can outlive this object while a dialog is open,
                                    // so it holds a QPointer and gives up when that has become
                                    // null.
                                    if (!self)
                                        return;
                                    // A cancelled outcome matches neither branch, which leaves the
                                    // earlier note standing.
                                    if (outcome.kind == ConfigArchive::Outcome::Kind::done)
                                        self->setNote(tr("Config exported."));
                                    else if (outcome.kind == ConfigArchive::Outcome::Kind::failed)
                                        self->setNote(outcome.failure);
                                });
}

void BackupController::importConfig()
{
    ConfigArchive::importConfig(*m_dialogs, *m_providers, *m_conversations,
                                [self = QPointer(this)](const ConfigArchive::Outcome &outcome) {
                                    if (!self)
                                        return;
                                    if (outcome.kind == ConfigArchive::Outcome::Kind::done)
                                        self->setNote(tr("Config imported."));
                                    else if (outcome.kind == ConfigArchive::Outcome::Kind::failed)
                                        self->setNote(outcome.failure);
                                    // Sent after the note is set and outside the branches: a
                                    // failed import may still have merged records, so the
                                    // selection is looked up afresh.
                                    emit self->importEnded(self->providerToSelect());
                                });
}

void BackupController::setNote(const QString &note)
{
    // Repeating an outcome, such as two successful exports in a row, emits no second noteChanged.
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
