#pragma once

#include "clicommand.h"

// orvane-cli models --wire openAI|anthropic --base-url URL [--json]: the provider's model ids,
// sorted, one per line (one JSON array with --json). Errors as for chat: the description on
// stderr ({"error":...} on stdout with --json), exit 1; a usage mistake exits 2.
class ModelsCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
