/*
 * Prints one stored conversation as Markdown or writes it to a file. The start function checks the
 * command line first, then loads the conversation by its id, then looks up the selected provider
 * for the name and model that go into the transcript. Usage mistakes end before any store is
 * opened. Without -o the Markdown text goes to stdout; with it, writing is left to the exporter,
 * which also gets the attachment store that lies beside the history.
 */
#include "exportmarkdowncommand.h"

#include "console.h"
#include "export/conversationexporter.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Read-only, so that printing a transcript changes nothing: no file is moved aside, no
// preference rewritten, no keyring asked.
std::optional<Conversation> storedConversation(const QUuid &id, QString *problem)
{
    // The store lives only for this call, so the conversation is returned by value. On each path
    // that returns nothing, the problem text is set, and the caller prints it as it is.
    const ConversationStore store(StoreAccess::readOnly);
    if (!store.loadProblem().isEmpty()) {
        //: %1 is the file's path, %2 why it cannot be read.
        *problem = QCoreApplication::translate("ExportMarkdownCommand", "The conversations file %1 %2")
                       .arg(store.filePath(), store.loadProblem());
        return std::nullopt;
    }
    if (auto conversation = store.conversation(id))
        return conversation;
    *problem = QCoreApplication::translate("ExportMarkdownCommand", "No conversation with the id %1.")
                   .arg(JsonRead::uuidString(id));
    return std::nullopt;
}

} // namespace

CliCommand ExportMarkdownCommand::command()
{
    return {QStringLiteral("export-markdown"),
            QCoreApplication::translate("ExportMarkdownCommand", "Print or save one conversation as Markdown."),
            &start};
}

CliCommand::Result ExportMarkdownCommand::start(const QStringList &arguments)
{
    // The first argument is the program name together with the command name, as main passes it, so
    // the list must not be empty. The parser skips that entry as well.
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("ExportMarkdownCommand", "Write the transcript to FILE instead of stdout."),
        QStringLiteral("FILE"));
    parser.addOption(output);
    parser.addPositionalArgument(
        QStringLiteral("ID"),
        QCoreApplication::translate("ExportMarkdownCommand", "The conversation's id (see 'conversations')."));

    // parse() only reports a mistake, where process() would print and exit by itself; this way the
    // wording and the exit status stay with Console.
    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    // Help is answered before the arguments are counted, so that "--help" works without an ID.
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" ID [-o FILE]")));
        return ExitStatus::ok;
    }
    const QStringList positional = parser.positionalArguments();
    // With two or more arguments the second is the one reported: for "A B", A could be the id and
    // B is the unexpected one.
    if (positional.size() != 1)
        return Console::usageError(
            program,
            positional.isEmpty() ? QCoreApplication::translate("ExportMarkdownCommand", "no conversation id given")
                                 : QCoreApplication::translate("ExportMarkdownCommand", "unexpected argument '%1'")
                                       .arg(positional.at(1)));
    // Text that is no id at all is a usage mistake, while a well-formed id that is not stored
    // fails further down with the other status.
    const auto id = JsonRead::parseUuid(positional.constFirst());
    if (!id)
        return Console::usageError(program,
                                   QCoreApplication::translate("ExportMarkdownCommand", "'%1' is not a conversation id")
                                       .arg(positional.constFirst()));

    QString problem;
    const auto conversation = storedConversation(*id, &problem);
    if (!conversation) {
        Console::err(problem + u'\n');
        return ExitStatus::failed;
    }
    // The provider the window would select at start.
    const std::optional<Provider> provider = ProviderStore(StoreAccess::readOnly).selected();
    // Both stay empty when no provider is selected; the transcript is still produced then, since
    // the exporter takes them as optional.
    const auto name = provider ? std::optional(provider->name) : std::nullopt;
    const auto model = provider ? std::optional(provider->model) : std::nullopt;

    if (!parser.isSet(output)) {
        Console::out(ConversationExporter::markdown(*conversation, name, model));
        return ExitStatus::ok;
    }
    // A returned value is the failure's text, so the branch runs on failure and an empty result
    // means the file was written. Nothing goes to stdout on this path.
    if (const auto failure = ConversationExporter::writeTranscript(
            parser.value(output), *conversation, name, model,
            AttachmentStore::besideHistory(ConversationStore::defaultFilePath(StoreAccess::readOnly)))) {
        Console::err(*failure + u'\n');
        return ExitStatus::failed;
    }
    return ExitStatus::ok;
}
