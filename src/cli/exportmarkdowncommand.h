#pragma once

#include "clicommand.h"

// orvane-cli export-markdown ID [-o FILE]: the Markdown transcript of one stored conversation,
// with the selected provider's name and model as the window writes them, on stdout or written
// atomically to FILE. Exit 0 when written, 1 for an unknown id or a failed write, 2 on a usage
// mistake.
class ExportMarkdownCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
