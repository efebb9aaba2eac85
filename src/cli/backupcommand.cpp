/*
 * Runs the backup command: start() parses the arguments and hands the path to exportTo() or
 * importFrom(). Both create their stores on the heap under the application object, because the
 * work may go on in the event loop after the function has returned. Each waits with
 * afterKeychain() before it uses the keys, and import waits a second time for the keys it has
 * merged. A step that finishes at once returns its exit status; one that has to wait returns none
 * and the status ends the event loop later.
 */
#include "backupcommand.h"

#include "console.h"
#include "export/configarchive.h"
#include "givenpathchooser.h"
#include "lockedsecrets.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "passphraseprompt.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Turns an outcome into output and an exit status: only the kind failed goes to stderr with status
// 1, and every other kind prints doneText and gives 0. A caller must therefore sort out other
// kinds, such as needsPassphrase, before it comes here.
int report(const ConfigArchive::Outcome &outcome, const QString &doneText)
{
    if (outcome.kind == ConfigArchive::Outcome::Kind::failed) {
        Console::err(outcome.failure + u'\n');
        return ExitStatus::failed;
    }
    Console::out(doneText + u'\n');
    return ExitStatus::ok;
}

CliCommand::Result exportTo(const QString &path, bool encrypt)
{
    QString passphrase;
    if (encrypt) {
        QString problem;
        // Asked before any store is opened, so a passphrase that cannot be had ends the export
        // with nothing started.
        const auto given = PassphrasePrompt::read(true, &problem);
        if (!given) {
            Console::err(QCoreApplication::translate("BackupCommand", "Export failed: %1\n").arg(problem));
            return ExitStatus::failed;
        }
        passphrase = *given;
    }
    // Read-only: an unreadable file is reported, not moved aside for a backup without it.
    auto *providers = new ProviderStore(StoreAccess::readOnly, QCoreApplication::instance());
    auto *conversations = new ConversationStore(StoreAccess::readOnly, QCoreApplication::instance());
    if (!providers->loadProblem().isEmpty()) {
        Console::err(QCoreApplication::translate("BackupCommand",
                                                 "Export failed: the stored provider list cannot be read (%1)\n")
                         .arg(providers->loadProblem()));
        return ExitStatus::failed;
    }
    // These reads must be started before afterKeychain() below looks at the number of pending
    // jobs. Were they started later, it could find none pending and export at once, without the
    // keys.
    for (const Provider &provider : providers->providers())
        providers->readKey(provider.id);
    // Everything is captured by value since this may run from a callback after exportTo() has
    // returned. The stores are captured as pointers and stay alive through their parent, the
    // application object.
    const auto exportNow = [path, providers, conversations, passphrase](bool keyringLocked) {
        GivenPathChooser dialogs(path);
        // The callback fills this local by reference and it is read right after the call, so
        // exportConfig has to report before it returns.
        ConfigArchive::Outcome outcome;
        ConfigArchive::exportConfig(
            dialogs, *providers, *conversations, [&outcome](const ConfigArchive::Outcome &o) { outcome = o; },
            keyringLocked, passphrase);
        return report(outcome, QCoreApplication::translate("BackupCommand", "Config exported."));
    };
    return CliCommand::afterKeychain(*providers, [providers, exportNow]() -> CliCommand::Result {
        // With every key set there is nothing to ask the keyring and the status is returned
        // directly. If a key is not set, the export first learns whether the keyring is locked,
        // and passes that on to exportConfig.
        if (!ConfigArchive::anyKeyNotSet(*providers))
            return exportNow(false);
        // There is no one to answer an unlock prompt here: a locked keyring just says "not found".
        LockedSecrets::check(providers, [exportNow](bool locked) { QCoreApplication::exit(exportNow(locked)); });
        // None keeps the event loop running until the callback above ends it with the export's
        // status.
        return std::nullopt;
    });
}

// Tries the file without a passphrase first and asks for one only when the outcome says it is
// needed, so a plain backup imports without a prompt.
CliCommand::Result importFrom(const QString &path)
{
    auto *providers = new ProviderStore(QCoreApplication::instance());
    auto *conversations = new ConversationStore(QCoreApplication::instance());
    // The stored keys first, so the merge knows which entries already hold the incoming keys.
    return CliCommand::afterKeychain(*providers, [path, providers, conversations]() -> CliCommand::Result {
        GivenPathChooser dialogs(path);
        ConfigArchive::Outcome outcome;
        ConfigArchive::importConfig(dialogs, *providers, *conversations,
                                    [&outcome](const ConfigArchive::Outcome &o) { outcome = o; });
        if (outcome.kind == ConfigArchive::Outcome::Kind::needsPassphrase) {
            QString problem;
            const auto passphrase = PassphrasePrompt::read(false, &problem);
            if (!passphrase) {
                Console::err(QCoreApplication::translate("BackupCommand", "Import failed: %1\n").arg(problem));
                return ExitStatus::failed;
            }
            // The second attempt replaces the first outcome, so a failure here, too, is caught by
            // the check for done below.
            outcome = ConfigArchive::readAndMerge(path, *providers, *conversations, *passphrase);
        }
        if (outcome.kind != ConfigArchive::Outcome::Kind::done)
            return report(outcome, {});
        // The window keeps a key it could not store for the rest of its run; this process ends now.
        return CliCommand::afterKeychain(*providers, [providers, outcome] {
            // By now the merge is in the stores, so a key that could not be stored does not undo
            // it: the message says that the config was imported, yet the status is 1.
            if (const QString failure = providers->keychainFailure(); !failure.isEmpty()) {
                Console::err(
                    QCoreApplication::translate(
                        "BackupCommand", "Config imported, but the API keys could not be stored in the keyring: %1\n")
                        .arg(failure));
                return ExitStatus::failed;
            }
            return report(outcome, QCoreApplication::translate("BackupCommand", "Config imported."));
        });
    });
}

} // namespace

CliCommand BackupCommand::command()
{
    return {QStringLiteral("backup"),
            QCoreApplication::translate("BackupCommand", "Export or import the configuration backup (keys included)."),
            &start};
}

CliCommand::Result BackupCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("BackupCommand",
                                      "The file holds every API key in plain text and is written readable by its "
                                      "owner only, unless --encrypt protects it with a passphrase (asked on the "
                                      "terminal, or taken from ORVANE_BACKUP_PASSPHRASE). Import tells the two forms "
                                      "apart and asks for the passphrase of a protected file."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption encrypt(
        QStringLiteral("encrypt"), QCoreApplication::translate("BackupCommand", "Export: protect with a passphrase."));
    parser.addOption(encrypt);
    // A name wider than the option column would be wrapped inside the word.
    parser.addPositionalArgument(
        QStringLiteral("ACTION"),
        QCoreApplication::translate("BackupCommand", "export (write the backup) or import (merge one in)."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QCoreApplication::translate("BackupCommand", "The backup file."));

    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [--encrypt] ACTION FILE")));
        return ExitStatus::ok;
    }
    const QStringList positional = parser.positionalArguments();
    // Exactly an action and a file: "export" alone gives 1 and "export a b" gives 3, and both end
    // as a usage mistake with status 2.
    if (positional.size() != 2)
        return Console::usageError(
            program, QCoreApplication::translate("BackupCommand", "expected 'export FILE' or 'import FILE'"));
    const QString &action = positional.at(0);
    if (action == QStringLiteral("export"))
        return exportTo(positional.at(1), parser.isSet(encrypt));
    // --encrypt belongs to export only, so "import --encrypt FILE" does not match here and ends in
    // the usage error below.
    if (action == QStringLiteral("import") && !parser.isSet(encrypt))
        return importFrom(positional.at(1));
    return Console::usageError(program,
                               QCoreApplication::translate("BackupCommand", "unknown action '%1'").arg(action));
}
