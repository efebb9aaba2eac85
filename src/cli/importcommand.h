#pragma once

#include "clicommand.h"

// orvane-cli import FILE: brings in the history of another service (a ChatGPT or Claude export's
// conversations.json, or the zip of either), merged by id after a snapshot of the history.
// Prints "Imported N conversations." and what was left out, exit 0; "Import failed: …" on stderr
// and exit 1 when the file is neither format or the history could not be saved (nothing changes
// unless the merged records could not be written). A progress line goes to a terminal's stderr.
class ImportCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
