#pragma once

#include "clicommand.h"

// orvane-cli search [--json] QUERY: the conversations matching every word of the query (and each
// quoted phrase), newest first, with id, update time, title and a snippet around the first match.
// Uses the window's search index of the history, brought up to date first (built when missing);
// the history itself is only read.
class SearchCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
