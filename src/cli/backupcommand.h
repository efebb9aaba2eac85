#pragma once

#include "clicommand.h"

// orvane-cli backup export FILE | backup import FILE: the configuration backup of the settings
// window. Prints "Config exported." / "Config imported." and exits 0, or prints the failure on
// stderr and exits 1; 2 on a usage mistake. Waits for the keyring before it reads the keys
// (export) and until the imported keys are stored (import).
class BackupCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
