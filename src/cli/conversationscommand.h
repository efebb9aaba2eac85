#pragma once

#include "clicommand.h"

// orvane-cli conversations [--json]: the stored conversations, newest first, with id, update
// time (ISO 8601, UTC), message count and title. Reads only: an unreadable file is reported,
// not moved.
class ConversationsCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
