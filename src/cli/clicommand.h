#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ProviderStore;

// One command of orvane-cli. `start` gets the arguments after the command name, preceded by a
// program name for the parser ("orvane-cli chat"). It returns the exit status when it is done at
// once; otherwise it returns none and goes on in the one event loop main() then runs, which it
// ends later with QCoreApplication::exit(status). Whatever it leaves running is owned by the
// application object, since the command's own scope is gone by then.
struct CliCommand
{
    using Result = std::optional<int>;
    using Step = std::function<Result()>;

    QString name;
    QString summary;
    Result (*start)(const QStringList &arguments);

    // How a command waits for the keyring: runs next once the store has no keychain job pending,
    // at once when none is (its result is returned), else on the store's keychainIdle (its status,
    // when it has one, ends the event loop). The store must live until then.
    static Result afterKeychain(ProviderStore &store, Step next);
};

// Exit statuses shared by every command.
namespace ExitStatus {
constexpr int ok = 0;
constexpr int failed = 1; // the request ended with an error; its description is on stderr
constexpr int usage = 2; // the command line itself is wrong
} // namespace ExitStatus
