#pragma once

#include "clicommand.h"

// orvane-cli backup export [--encrypt] FILE | backup import FILE: the configuration backup of the
// settings window; --encrypt writes the passphrase-protected form, and import asks for the
// passphrase when the file is protected (PassphrasePrompt). Prints "Config exported." / "Config imported." and exits 0,
// or prints the failure on stderr and exits 1; 2 on a usage mistake. Export changes nothing and fails rather than leave
// out what it cannot read (keys, providers, conversations); it waits for the keyring before it
// reads the keys. Import fails when a store could not save what it merged, and waits until the
// imported keys are stored.
class BackupCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
