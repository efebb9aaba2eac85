#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

class QCommandLineOption;
class QCommandLineParser;

// Terminal output of orvane-cli: UTF-8, flushed at once so a streamed reply shows as it comes.
// out and err carry replies, transcripts and error bodies from outside, so they neutralise every
// control character but line feed and tab (DisplayText::withoutControls), whether or not the
// stream is a terminal: a pipe or a file may reach one later. JSON lines escape them anyway.
class Console
{
public:
    static void out(const QString &text);
    static void err(const QString &text);
    // One compact JSON value and a line feed on stdout.
    static void jsonLine(const QJsonObject &object);
    static void jsonLine(const QJsonArray &array);

    // -h, --help or --help-all (which would otherwise run the command).
    static bool helpRequested(const QCommandLineParser &parser, const QCommandLineOption &help);
    // A parser's help, its first line replaced by the command's own usage line.
    static QString help(const QCommandLineParser &parser, const QString &usage);
    // "<program>: <problem>" and a pointer to --help on stderr; returns ExitStatus::usage.
    static int usageError(const QString &program, const QString &problem);

    // For a listing command whose only option is --json (given as `json`): adds it and --help,
    // parses, and answers help and usage mistakes. None when the command should run.
    static std::optional<int> parseListing(QCommandLineParser &parser, const QStringList &arguments,
                                           const QCommandLineOption &json);
};
