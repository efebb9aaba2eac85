/*
 * Imports another service's exported history into the stored one. The work has two stages: the
 * export file is read completely, with a progress line on a terminal, and only a successful
 * reading opens the store and is applied to it together with the snapshots. A file that cannot be
 * read therefore never gets as far as the store. Both stages report a problem as text, which ends
 * up in the same "Import failed" message and exit status.
 */
#include "importcommand.h"

#include "console.h"
#include "importing/historyimport.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Console::err would show the carriage return as a replacement character.
void rawErr(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    // The progress text ends without a newline, so it is flushed at once instead of being left to
    // the stream's buffering.
    std::fflush(stderr);
}

// Rewrites one line of a terminal's stderr now and then; says nothing into a pipe or a file.
class ProgressLine
{
public:
    ProgressLine()
        : m_terminal(isatty(STDERR_FILENO) == 1)
    {
        // The clock must run before the first update, as elapsed() on a timer that was never
        // started has no defined result.
        m_clock.start();
    }

    // Returns true on every path, whether or not something was drawn, so the progress line never
    // answers the reader with false.
    bool update(qsizetype done, qsizetype total)
    {
        // Draws at most about every 100 ms, except for the first and last count. With 500
        // conversations, number 37 arriving 60 ms after the last drawing is skipped, but 0 and 500
        // are drawn regardless.
        if (!m_terminal || (done != 0 && done != total && m_clock.elapsed() < 100))
            return true;
        m_clock.restart();
        m_shown = true;
        rawErr(u'\r'
               + QCoreApplication::translate("ImportCommand", "Reading conversations: %1 of %2").arg(done).arg(total));
        return true;
    }

    void end()
    {
        // Returns to the start of the line and erases it to the end, so the next message starts on
        // an empty line. Nothing is sent if no progress was shown, which keeps escape codes out of
        // pipes and files.
        if (m_shown)
            rawErr(QStringLiteral("\r\x1b[K"));
    }

private:
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

int failed(const QString &problem)
{
    Console::err(QCoreApplication::translate("ImportCommand", "Import failed: %1\n").arg(problem));
    return ExitStatus::failed;
}

} // namespace

CliCommand ImportCommand::command()
{
    return {QStringLiteral("import"),
            QCoreApplication::translate("ImportCommand", "Import the conversations of a ChatGPT or Claude export."),
            &start};
}

CliCommand::Result ImportCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("ImportCommand",
                                      "FILE is the export's conversations.json or the export's zip. Conversations "
                                      "merge by id, so importing the same export again adds nothing; a snapshot of "
                                      "the history is kept first."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QCoreApplication::translate("ImportCommand", "The export."));
    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" FILE")));
        return ExitStatus::ok;
    }
    if (parser.positionalArguments().size() != 1)
        return Console::usageError(program, QCoreApplication::translate("ImportCommand", "expected one FILE"));

    ProgressLine progress;
    const ImportReading reading
        = HistoryImport::read(parser.positionalArguments().constFirst(),
                              [&progress](qsizetype done, qsizetype total) { return progress.update(done, total); });
    // The line must be cleared before either outcome prints, or the message would be appended to
    // the progress text.
    progress.end();
    if (!reading.history)
        return failed(reading.problem);

    ConversationStore store;
    // The snapshots are tied to the path of the very store that apply() changes, so the store has
    // to be created first.
    HistorySnapshots snapshots(store.filePath());
    if (const auto problem = HistoryImport::apply(*reading.history, store, snapshots))
        return failed(*problem);
    Console::out(reading.history->summary() + u'\n');
    return ExitStatus::ok;
}
