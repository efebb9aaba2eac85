#include "clicommand.h"

#include "model/providerstore.h"

#include <QCoreApplication>

CliCommand::Result CliCommand::afterKeychain(ProviderStore &store, Step next)
{
    if (store.pendingKeychainJobs() == 0)
        return next();
    // Single-shot: a next step that starts keychain work of its own waits for its own idle.
    QObject::connect(
        &store, &ProviderStore::keychainIdle, &store,
        [next = std::move(next)] {
            if (const Result status = next())
                QCoreApplication::exit(*status);
        },
        Qt::SingleShotConnection);
    return std::nullopt;
}
