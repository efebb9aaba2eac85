#pragma once

#include "configpayload.h"
#include "filechooser.h"

#include <QString>
#include <functional>

class ConversationStore;
class ProviderStore;

// The configuration backup: every provider with its key and every conversation in one JSON file.
// Export writes the file owner-only and atomically. Import reads and decodes the whole file before
// it touches a store, then merges providers and then conversations by id; it never deletes.
// With a passphrase the file is written in the protected form (EncryptedBackup); import tells the
// two forms apart by their content and asks for the passphrase of a protected one. A snapshot of
// the history is kept before a decoded backup is merged (HistorySnapshots).
class ConfigArchive
{
public:
    using Payload = ConfigPayload;

    struct Outcome
    {
        // needsPassphrase: the chosen file is protected; read it again with a passphrase.
        enum class Kind { cancelled, done, failed, needsPassphrase };

        Outcome(Kind kind = Kind::cancelled, QString failure = {}, QString path = {})
            : kind(kind)
            , failure(std::move(failure))
            , path(std::move(path))
        { }

        Kind kind;
        QString failure; // "Export failed: …" or "Import failed: …" when failed
        QString path; // the chosen file, when one was chosen
    };
    using Done = std::function<void(const Outcome &outcome)>;

    static inline const QString proposedName = QStringLiteral("orvane-config.json");
    static FileChooser::Request exportRequest(bool protectedForm = false);
    static FileChooser::Request importRequest();

    // The stores are read before the dialog opens; that is what the file will hold. While a
    // provider's key is still being read from the keyring, or could not be read, or when the
    // conversation store could not read its file, the export fails at once rather than write a
    // backup without those keys or conversations. keyringLocked: the Secret Service keeps items
    // locked, so a key that reads as not set may only be hidden and counts as unreadable.
    // A non-empty passphrase writes the protected form.
    static void exportConfig(FileChooser &dialogs, const ProviderStore &providers,
                             const ConversationStore &conversations, Done done, bool keyringLocked = false,
                             const QString &passphrase = {});
    static void importConfig(FileChooser &dialogs, ProviderStore &providers, ConversationStore &conversations,
                             Done done);

    // The two steps after the dialog, for callers that already have a path. A merge whose records
    // a store could not save fails, naming the store and the reason; the records stay in memory.
    // A protected file read without a passphrase gives needsPassphrase and changes nothing; a
    // wrong passphrase or a damaged file fails and changes nothing.
    static Outcome writeFile(const QString &path, const Payload &payload, const QString &passphrase = {});
    static Outcome readAndMerge(const QString &path, ProviderStore &providers, ConversationStore &conversations,
                                const QString &passphrase = {});

    static Payload snapshot(const ProviderStore &providers, const ConversationStore &conversations);
    // Why the providers' keys cannot be exported yet; none when every key is known.
    static std::optional<QString> unknownKeys(const ProviderStore &providers, bool keyringLocked = false);
    // Whether some provider's key reads as not set: only then does a locked keyring matter.
    static bool anyKeyNotSet(const ProviderStore &providers);
    // Why the stored conversations are not in the store (its loadProblem); none when they are.
    static std::optional<QString> unreadableHistory(const ConversationStore &conversations);
};
