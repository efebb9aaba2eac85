#include "backupcommand.h"
#include "chatcommand.h"
#include "console.h"
#include "conversationscommand.h"
#include "exportmarkdowncommand.h"
#include "importcommand.h"
#include "modelscommand.h"
#include "providerscommand.h"
#include "searchcommand.h"
#include "services/systemproxyfactory.h"
#include "snapshotscommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

// Every command of orvane-cli; a new command is one more line here and its own file.
QList<CliCommand> commands()
{
    return {ChatCommand::command(),   ModelsCommand::command(),    ExportMarkdownCommand::command(),
            BackupCommand::command(), ProvidersCommand::command(), ConversationsCommand::command(),
            ImportCommand::command(), SnapshotsCommand::command(), SearchCommand::command()};
}

// The system language's translation built into the program, when there is one; none is fine.
void installTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("orvane"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString commandList()
{
    QString text = QCoreApplication::translate("OrvaneCli", "Commands:") + u'\n';
    for (const CliCommand &command : commands())
        text += QStringLiteral("  %1  %2\n").arg(command.name.leftJustified(16), command.summary);
    return text + u'\n'
        + QCoreApplication::translate("OrvaneCli", "Run 'orvane-cli COMMAND --help' for the options of a command.")
        + u'\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    installTranslation(app);
    // Each command says every failure on stderr in its own words: the core's log lines stay off
    // unless QT_LOGGING_RULES (which wins over this) asks for them.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.*=false"));
    // Providers without a proxy of their own go the way the desktop and the environment say.
    QNetworkProxyFactory::setApplicationProxyFactory(new SystemProxyFactory);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    const QString program = QStringLiteral("orvane-cli");

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("OrvaneCli", "The terminal companion of Orvane."));
    // Everything after the command name belongs to the command's own parser.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
                                 QCoreApplication::translate("OrvaneCli", "What to do; see below."));

    if (!parser.parse(QCoreApplication::arguments()))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" COMMAND [options]")) + u'\n' + commandList());
        return ExitStatus::ok;
    }
    if (parser.isSet(version)) {
        Console::out(program + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return ExitStatus::ok;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return Console::usageError(program, QCoreApplication::translate("OrvaneCli", "no command given"));
    for (const CliCommand &command : commands()) {
        if (command.name != positional.constFirst())
            continue;
        const CliCommand::Result status
            = command.start(QStringList {program + u' ' + command.name} + positional.mid(1));
        // The one event loop of the process, for a command that goes on.
        return status ? *status : QCoreApplication::exec();
    }
    return Console::usageError(
        program, QCoreApplication::translate("OrvaneCli", "unknown command '%1'").arg(positional.constFirst()));
}
