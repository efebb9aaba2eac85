#pragma once

#include <QString>
#include <optional>

// The passphrase of a protected backup for orvane-cli: from ORVANE_BACKUP_PASSPHRASE when it is
// set, else asked on the terminal (/dev/tty) without echo, twice when it is chosen for a new file.
// Never from an argument, where other users could read it.
namespace PassphrasePrompt {

inline const char *const environmentVariable = "ORVANE_BACKUP_PASSPHRASE";

// None with *problem when there is no terminal to ask, the two entries differ or it is empty.
std::optional<QString> read(bool confirm, QString *problem);

} // namespace PassphrasePrompt
