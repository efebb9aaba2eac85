/*
 * Lists the history's snapshots or restores one by name. start() picks the action from the
 * positional arguments: none leads to list(), "restore NAME" to restore(), and other combinations
 * are usage errors. Listing needs only the path of the history file, while restoring opens a
 * ConversationStore and hands it to HistorySnapshots, which does the replacement.
 */
#include "snapshotscommand.h"

#include "console.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace {

int list(const HistorySnapshots &snapshots, bool json)
{
    const QList<HistorySnapshots::Entry> entries = snapshots.list();
    if (json) {
        QJsonArray array;
        for (const auto &entry : entries) {
            // Counted per snapshot from its own file. No count means it could not be read; the
            // entry is still listed, with null here and "unreadable" in the text form, so one bad
            // file does not hide the others.
            const auto count = HistorySnapshots::conversationCount(entry.path);
            array.append(QJsonObject {
                {QStringLiteral("name"), entry.name},
                {QStringLiteral("kind"), HistorySnapshots::kindWord(entry.kind)},
                {QStringLiteral("takenAt"), entry.takenAt.toString(Qt::ISODate)},
                {QStringLiteral("bytes"), entry.bytes},
                {QStringLiteral("conversations"), count ? QJsonValue(qint64(*count)) : QJsonValue()},
            });
        }
        Console::jsonLine(array);
        return ExitStatus::ok;
    }
    if (entries.isEmpty()) {
        Console::out(QCoreApplication::translate("SnapshotsCommand", "No snapshots in %1.\n").arg(snapshots.folder()));
        return ExitStatus::ok;
    }
    QString text;
    for (const auto &entry : entries) {
        const auto count = HistorySnapshots::conversationCount(entry.path);
        // Names are padded to 36 columns and sizes right-aligned in 9: 1536 bytes, shown as "1.50
        // KiB" in an English locale, gets one leading space. Longer values are not cut, they only
        // shift the columns after them. JSON gives the exact byte count instead.
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(entry.name.leftJustified(36), entry.takenAt.toString(Qt::ISODate),
                         QLocale::system().formattedDataSize(entry.bytes).rightJustified(9),
                         count
                             ? QCoreApplication::translate("SnapshotsCommand", "%n conversations", nullptr, int(*count))
                             : QCoreApplication::translate("SnapshotsCommand", "unreadable"));
    }
    Console::out(text);
    return ExitStatus::ok;
}

int restore(const QString &name)
{
    // Opened without readOnly, unlike the listing, because the restore goes through this store.
    // The snapshots are looked up beside this same store's file.
    ConversationStore store;
    HistorySnapshots snapshots(store.filePath());
    QString keptAs;
    if (const auto problem = snapshots.restore(name, store, &keptAs)) {
        Console::err(QCoreApplication::translate("SnapshotsCommand", "Restore failed: %1\n").arg(*problem));
        return ExitStatus::failed;
    }
    // The count is taken from the store after the restore, so it is that of the restored history.
    // translate() fills in %n first and arg() the name afterwards, so a "%n" within the name stays
    // untouched.
    QString text = QCoreApplication::translate("SnapshotsCommand", "Restored %1 (%n conversations).", nullptr,
                                               int(store.summaries().size()))
                       .arg(name);
    // keptAs stays empty when restore() names no kept snapshot; the sentence is then left out.
    if (!keptAs.isEmpty())
        text += u' '
            + QCoreApplication::translate("SnapshotsCommand", "The history before it is kept as %1.").arg(keptAs);
    Console::out(text + u'\n');
    return ExitStatus::ok;
}

} // namespace

CliCommand SnapshotsCommand::command()
{
    return {QStringLiteral("snapshots"),
            QCoreApplication::translate("SnapshotsCommand", "List the snapshots of the history, or restore one."),
            &start};
}

CliCommand::Result SnapshotsCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("SnapshotsCommand",
                                      "A snapshot is taken once a day while Orvane runs and before every import or "
                                      "restore; restoring keeps a snapshot of the current history first."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("SnapshotsCommand", "Print the list as one JSON array."));
    parser.addOption(json);
    // This only shapes the help text. QCommandLineParser does not enforce positional arguments, so
    // their number and wording are checked below.
    parser.addPositionalArgument(QStringLiteral("restore NAME"),
                                 QCoreApplication::translate("SnapshotsCommand", "Restore the snapshot NAME."));
    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [--json] | restore NAME")));
        return ExitStatus::ok;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return list(HistorySnapshots(ConversationStore::defaultFilePath(StoreAccess::readOnly)), parser.isSet(json));
    // Needs exactly two words: "restore" alone or with two names is a usage error. So is --json
    // here, as it applies only to the list.
    if (positional.size() == 2 && positional.constFirst() == QStringLiteral("restore") && !parser.isSet(json))
        return restore(positional.at(1));
    return Console::usageError(
        program, QCoreApplication::translate("SnapshotsCommand", "expected no argument or 'restore NAME'"));
}
