/*
 * Text is stripped of control characters and encoded as UTF-8, JSON is serialised compactly, and
 * both then go through write, which flushes the stream. The usage and listing helpers print
 * through out and err and return an exit status instead of ending the process, so a command can
 * hand that status straight back from its start.
 */
#include "console.h"

#include "clicommand.h"
#include "text/displaytext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>

namespace {

// Flushes because C stdio buffers stdout fully when it is a pipe or a file, which would hold back
// a streamed reply.
void write(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace

void Console::out(const QString &text)
{
    write(stdout, DisplayText::withoutControls(text).toUtf8());
}

void Console::err(const QString &text)
{
    write(stderr, DisplayText::withoutControls(text).toUtf8());
}

void Console::jsonLine(const QJsonObject &object)
{
    write(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

void Console::jsonLine(const QJsonArray &array)
{
    write(stdout, QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n');
}

bool Console::helpRequested(const QCommandLineParser &parser, const QCommandLineOption &help)
{
    return parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
}

QString Console::help(const QCommandLineParser &parser, const QString &usage)
{
    QString text = parser.helpText();
    // The cut starts at the line feed itself, so the caller's usage line is passed without one.
    const qsizetype firstLineEnd = text.indexOf(u'\n');
    return QCoreApplication::translate("Console", "Usage: %1").arg(usage) + text.mid(firstLineEnd);
}

int Console::usageError(const QString &program, const QString &problem)
{
    err(QCoreApplication::translate("Console", "%1: %2\nTry '%1 --help'.\n").arg(program, problem));
    return ExitStatus::usage;
}

std::optional<int> Console::parseListing(QCommandLineParser &parser, const QStringList &arguments,
                                         const QCommandLineOption &json)
{
    const QString program = arguments.constFirst();
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOption(json);
    if (!parser.parse(arguments))
        return usageError(program, parser.errorText());
    // Checked before the positional arguments, so "--help x" prints the help and returns 0, while
    // "--json x" is a usage mistake and returns 2. An unknown option has already failed in parse,
    // even next to --help.
    if (helpRequested(parser, help)) {
        out(Console::help(parser, program + QStringLiteral(" [--json]")));
        return ExitStatus::ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(program,
                          QCoreApplication::translate("Console", "unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    return std::nullopt;
}
