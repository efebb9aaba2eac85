#pragma once

#include <QObject>
#include <functional>

// Whether the Secret Service holds items it keeps locked. A locked keyring answers a read of one
// of its items with "not found", so a key that reads as not set may only be hidden; a command that
// must not pass an empty key off as the stored one asks here. Asks over the session bus without
// starting a service; a bus or service that is not there, or does not answer, counts as none.
class LockedSecrets
{
public:
    using Done = std::function<void(bool anyLocked)>;

    // done runs later, from the event loop, unless context is gone by then.
    static void check(QObject *context, Done done);
};
