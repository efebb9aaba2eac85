#pragma once

#include "clicommand.h"

// orvane-cli providers [--json]: the stored providers in their order with name, id, wire, base
// URL, model, whether it is the selected one and whether a key is set ("set", "not set", or
// "no secret store" when the Secret Service could not be asked). Never prints a key. Reads only.
class ProvidersCommand
{
public:
    static CliCommand command();
    static CliCommand::Result start(const QStringList &arguments);
};
