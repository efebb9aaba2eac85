#pragma once

#include <QString>
#include <QStringList>

// One command of orvane-cli. `run` gets the arguments after the command name, preceded by a
// program name for the parser ("orvane-cli chat"), and returns the exit status.
struct CliCommand
{
    QString name;
    QString summary;
    int (*run)(const QStringList &arguments);
};

// Exit statuses shared by every command.
namespace ExitStatus {
constexpr int ok = 0;
constexpr int failed = 1; // the request ended with an error; its description is on stderr
constexpr int usage = 2;  // the command line itself is wrong
} // namespace ExitStatus
