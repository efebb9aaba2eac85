#pragma once

#include "clicommand.h"

// orvane-cli chat --wire openAI|anthropic --base-url URL --model MODEL [--system TEXT] [--json]
// MESSAGE: sends one turn (the optional system message, then the user message) and prints the
// reply as it streams (see ReplyPrinter). Exit 0 on a normal end, 1 on an error, 2 on a usage mistake.
class ChatCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
