#pragma once

#include "clicommand.h"

// orvane-cli snapshots [--json]: the copies of the history kept beside it, newest first, with
// their time, size and conversation count. orvane-cli snapshots restore NAME: replaces the
// history by that snapshot after keeping a snapshot of the current one; exit 1 with "Restore
// failed: …" when the name is unknown or the snapshot cannot be read, and nothing changes.
class SnapshotsCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
