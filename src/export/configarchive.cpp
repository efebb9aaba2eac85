/*
 * Writes providers, conversations, folders and attachments into one backup file and merges such a
 * file back into the stores. An export is refused while the history or a needed key cannot be
 * read; otherwise it takes its payload, asks for a path and writes, encrypting when a passphrase
 * is given. An import decrypts and parses the whole file before it changes anything, then keeps a
 * history snapshot, stores the attachments and merges the records. Both report through an Outcome
 * handed to the caller's callback.
 */
#include "configarchive.h"

#include "attachments/attachmentsending.h"
#include "encryptedbackup.h"
#include "model/atomicwrite.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/historysnapshots.h"
#include "model/modellogging.h"
#include "model/providerstore.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

const FileChooser::FileType jsonType {QStringLiteral("JSON"), QStringLiteral("json")};

ConfigArchive::Outcome failed(const QString &prefix, const QString &reason)
{
    return {ConfigArchive::Outcome::Kind::failed, prefix + reason};
}

} // namespace

// Only the explanation differs. Both forms share the proposed name and the file type, so the name
// does not tell them apart and readAndMerge() looks at the contents instead.
FileChooser::Request ConfigArchive::exportRequest(bool protectedForm)
{
    if (protectedForm)
        return {QStringLiteral("Export Config"),
                QStringLiteral("Protected with your passphrase \u2014 without it the file cannot be read."),
                proposedName, jsonType};
    return {QStringLiteral("Export Config"),
            QStringLiteral("Includes API keys in plain text \u2014 keep this file safe."), proposedName, jsonType};
}

FileChooser::Request ConfigArchive::importRequest()
{
    return {QStringLiteral("Import Config"), QString(), QString(), jsonType};
}

ConfigArchive::Payload ConfigArchive::snapshot(const ProviderStore &providers, const ConversationStore &conversations)
{
    QString problem;
    // Unreadable folders do not stop the backup: the problem is logged and an empty set goes in,
    // which readAndMerge() later skips.
    const auto folders = FolderStore::read(&problem);
    if (!folders)
        qCWarning(lcStores).noquote() << "The backup holds no folders:" << problem;
    Payload payload {Payload::currentVersion, providers.providers(), conversations.conversations(),
                     folders.value_or(Folders())};
    // A file missing from the folder is left out; the message then shows it missing, as here.
    const AttachmentStore files = AttachmentStore::besideHistory(conversations.filePath());
    for (const Conversation &conversation : payload.conversations) {
        // Attachments are keyed by digest, so a file that several messages refer to is held once.
        for (const QString &digest : AttachmentSending::referencedDigests(conversation.messages)) {
            if (const auto bytes = files.read(digest))
                payload.attachments.insert(digest, *bytes);
        }
    }
    return payload;
}

// Counts only the state notSet: a key still loading or unavailable does not make this true, nor
// does a provider that needs no key.
bool ConfigArchive::anyKeyNotSet(const ProviderStore &providers)
{
    return std::any_of(providers.providers().begin(), providers.providers().end(), [&](const Provider &provider) {
        return provider.needsKey() && providers.keyState(provider.id) == ProviderStore::KeyState::notSet;
    });
}

// Gives the reason for the first provider whose key is in doubt, or nothing when the export may go
// on. Without this check the backup could be written lacking a key that does exist.
std::optional<QString> ConfigArchive::unknownKeys(const ProviderStore &providers, bool keyringLocked)
{
    for (const Provider &provider : providers.providers()) {
        if (!provider.needsKey())
            continue;
        switch (providers.keyState(provider.id)) {
        case ProviderStore::KeyState::loading:
            return QStringLiteral("the API keys are still being read from the keyring; try again in a moment.");
        case ProviderStore::KeyState::unavailable: {
            const QString reason = providers.keychainFailure();
            return QStringLiteral("the API key of \"%1\" could not be read from the keyring%2")
                .arg(provider.name, reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason);
        }
        case ProviderStore::KeyState::notSet:
            // With the keyring locked, a key reported as not set may only be out of reach, so it
            // counts as unknown; with it open, the key is taken as truly absent.
            if (keyringLocked)
                return QStringLiteral("the API key of \"%1\" could not be read from the keyring: it is locked.")
                    .arg(provider.name);
            break;
        case ProviderStore::KeyState::set:
            break;
        }
    }
    return std::nullopt;
}

// Stops an export that would otherwise pass off a history that failed to load as the complete one.
std::optional<QString> ConfigArchive::unreadableHistory(const ConversationStore &conversations)
{
    if (conversations.loadProblem().isEmpty())
        return std::nullopt;
    return QStringLiteral("the conversation history could not be read (%1 %2)")
        .arg(conversations.filePath(), conversations.loadProblem());
}

ConfigArchive::Outcome ConfigArchive::writeFile(const QString &path, const Payload &payload, const QString &passphrase)
{
    QByteArray data = payload.toJson();
    // Encryption replaces the JSON in data, so a failure returns before the target path is touched
    // and no plain file is written in its place.
    if (!passphrase.isEmpty()) {
        QString problem;
        const auto sealed = EncryptedBackup::encrypt(data, passphrase, &problem);
        if (!sealed)
            return failed(QStringLiteral("Export failed: "), problem);
        data = *sealed;
    }
    // Even the protected form stays owner-only: the plain one holds every API key as it is.
    if (const auto reason = AtomicWrite::write(path, data, AtomicWrite::Access::ownerOnly))
        return failed(QStringLiteral("Export failed: "), *reason);
    return {Outcome::Kind::done, {}};
}

ConfigArchive::Outcome ConfigArchive::readAndMerge(const QString &path, ProviderStore &providers,
                                                   ConversationStore &conversations, const QString &passphrase)
{
    const QString prefix = QStringLiteral("Import failed: ");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(prefix, file.errorString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(prefix, file.errorString());
    QString problem;
    // The first pass from importConfig() brings no passphrase, so a protected file returns here
    // with its path and nothing changed. The caller then calls again with that path and a
    // passphrase, and the file is read anew.
    if (EncryptedBackup::isEncrypted(data)) {
        if (passphrase.isEmpty())
            return {Outcome::Kind::needsPassphrase, {}, path};
        auto opened = EncryptedBackup::decrypt(data, passphrase, &problem);
        if (!opened)
            return failed(prefix, problem);
        data = std::move(*opened);
    }
    // Parsed completely before any store is touched, so a malformed backup leaves everything as it
    // was.
    const auto payload = Payload::fromJson(data, &problem);
    if (!payload)
        return failed(prefix, problem);
    // The history as it was, should the backup hold older versions of its conversations.
    conversations.flush();
    // The flush before this lets pending changes reach the file that is about to be kept. If no
    // snapshot can be made, the import ends here with nothing merged.
    if (const auto reason = HistorySnapshots(conversations.filePath()).take(HistorySnapshots::Kind::beforeImport))
        return failed(prefix, QStringLiteral("no snapshot of the history could be kept first (%1)").arg(*reason));
    // The files go in before the messages that refer to them.
    const AttachmentStore files = AttachmentStore::besideHistory(conversations.filePath());
    // A failed put ends the import before any record is merged; files stored earlier in the loop
    // remain.
    for (auto file = payload->attachments.cbegin(); file != payload->attachments.cend(); ++file) {
        if (const auto problem = files.put(file.key(), file.value()))
            return failed(prefix, QStringLiteral("an attachment could not be stored: %1").arg(*problem));
    }
    providers.merge(payload->providers);
    conversations.merge(payload->conversations);
    if (!payload->folders.isEmpty())
        FolderStore().merge(payload->folders);
    // Whether the merge reached the file is known once the writer is done with it.
    conversations.flush();
    // The merged records stay in memory, as after any failed save, but the file does not hold them.
    QStringList unsaved;
    // Both stores are asked before returning, so one failure does not hide the other; two problems
    // are joined with "; " after a single "Import failed: ".
    if (const QString problem = providers.saveProblem(); !problem.isEmpty())
        unsaved.append(QStringLiteral("the providers could not be saved (%1)").arg(problem));
    if (const QString problem = conversations.saveProblem(); !problem.isEmpty())
        unsaved.append(
            QStringLiteral("the conversations could not be saved to %1: %2").arg(conversations.filePath(), problem));
    if (!unsaved.isEmpty())
        return failed(prefix, unsaved.join(QStringLiteral("; ")));
    return {Outcome::Kind::done, {}};
}

void ConfigArchive::exportConfig(FileChooser &dialogs, const ProviderStore &providers,
                                 const ConversationStore &conversations, Done done, bool keyringLocked,
                                 const QString &passphrase)
{
    // Both checks come before the dialog, so nobody picks a file for an export that cannot go
    // ahead.
    if (const auto reason = unreadableHistory(conversations)) {
        done(failed(QStringLiteral("Export failed: "), *reason));
        return;
    }
    if (const auto reason = unknownKeys(providers, keyringLocked)) {
        done(failed(QStringLiteral("Export failed: "), *reason));
        return;
    }
    // Taken before the dialog opens and captured by value: the file holds the state at this
    // moment, whatever changes while the dialog is open, and the callback needs no store.
    const Payload payload = snapshot(providers, conversations);
    dialogs.chooseSaveFile(exportRequest(!passphrase.isEmpty()),
                           [payload, done, passphrase](const std::optional<QString> &path) {
                               if (!path || path->isEmpty())
                                   done({Outcome::Kind::cancelled, {}});
                               else
                                   done(writeFile(*path, payload, passphrase));
                           });
}

void ConfigArchive::importConfig(FileChooser &dialogs, ProviderStore &providers, ConversationStore &conversations,
                                 Done done)
{
    // The stores are captured by reference and must still exist when the dialog answers. An empty
    // path counts as cancelled, just like none.
    dialogs.chooseOpenFile(importRequest(), [&providers, &conversations, done](const std::optional<QString> &path) {
        if (!path || path->isEmpty())
            done({Outcome::Kind::cancelled, {}});
        else
            done(readAndMerge(*path, providers, conversations));
    });
}
