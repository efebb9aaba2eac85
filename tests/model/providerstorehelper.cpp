// Runs a provider store in its own process, so a test can start one without a reachable Secret
// Service. Waits for the keychain, changes each provider's model ("update"), optionally adds a
// provider "added" with the key given after "--add", waits again, and prints one line per
// provider: its name, its key state and whether a key is in memory.
#include "model/providerstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

namespace {

void waitForKeychain(ProviderStore &store)
{
    if (store.pendingKeychainJobs() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&store, &ProviderStore::keychainIdle, &loop, &QEventLoop::quit);
    loop.exec();
}

const char *stateName(ProviderStore::KeyState state)
{
    switch (state) {
    case ProviderStore::KeyState::set:
        return "set";
    case ProviderStore::KeyState::notSet:
        return "notSet";
    case ProviderStore::KeyState::loading:
        return "loading";
    case ProviderStore::KeyState::unavailable:
        return "unavailable";
    }
    return "?";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    ProviderStore store;
    waitForKeychain(store);
    if (args.contains(QStringLiteral("update"))) {
        for (Provider provider : store.providers()) {
            provider.model += QStringLiteral("-changed");
            store.update(provider);
        }
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--add")); at > 0 && at + 1 < args.size())
        store.add({QUuid::createUuid(), QStringLiteral("added"), ProviderWire::openAI, {}, {}, {}, args.at(at + 1)});
    waitForKeychain(store);
    QTextStream out(stdout);
    for (const Provider &provider : store.providers())
        out << provider.name << ' ' << stateName(store.keyState(provider.id)) << ' '
            << (provider.apiKey.isEmpty() ? "no-key" : "key") << '\n';
    return 0;
}
