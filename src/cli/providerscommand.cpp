/*
 * Lists the stored providers as aligned text or one JSON array. start() parses the options, opens
 * a read-only store, requests the key of each provider and leaves the printing to a callback that
 * runs once the keyring has answered. That callback walks the providers once, building both forms
 * with block() and object(), then prints the one asked for. Both forms carry only a key's state,
 * not the key.
 */
#include "providerscommand.h"

#include "console.h"

#include "model/jsonread.h"
#include "model/providerstore.h"
#include "text/displaytext.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The key's state as the JSON output spells it in every language.
QString keyText(ProviderStore::KeyState state)
{
    // loading counts as not set, so a key whose answer is still out reads like a missing one. With
    // no default case, a compiler can warn when a state is added.
    switch (state) {
    case ProviderStore::KeyState::set:
        return QStringLiteral("set");
    case ProviderStore::KeyState::unavailable:
        return QStringLiteral("no secret store");
    case ProviderStore::KeyState::notSet:
    case ProviderStore::KeyState::loading:
        break;
    }
    return QStringLiteral("not set");
}

// The translated twin of keyText() for the plain listing. Both switches must group the states
// alike, or text and JSON would disagree about the same provider.
QString keyLabel(ProviderStore::KeyState state)
{
    switch (state) {
    case ProviderStore::KeyState::set:
        //: The state of a provider's API key.
        return QCoreApplication::translate("ProvidersCommand", "set");
    case ProviderStore::KeyState::unavailable:
        return QCoreApplication::translate("ProvidersCommand", "no secret store");
    case ProviderStore::KeyState::notSet:
    case ProviderStore::KeyState::loading:
        break;
    }
    //: The state of a provider's API key.
    return QCoreApplication::translate("ProvidersCommand", "not set");
}

QString block(const Provider &provider, bool selected, ProviderStore::KeyState key)
{
    //: The API key of a local server that takes none.
    const QString keyShown
        = provider.noKey ? QCoreApplication::translate("ProvidersCommand", "not needed") : keyLabel(key);
    // Labels are padded to ten columns so the values line up: "id" gets eight spaces, "base URL"
    // two. A longer translation is not cut and pushes its value to the right. One arg() call fills
    // both places, so a "%2" inside a label or value stays as it is.
    const auto line = [](const QString &label, const QString &value) {
        return QStringLiteral("  %1%2\n").arg(label.leftJustified(10), DisplayText::printable(value));
    };
    return DisplayText::printable(provider.name)
        + (selected ? u' ' + QCoreApplication::translate("ProvidersCommand", "(selected)") : QString()) + u'\n'
        + line(QCoreApplication::translate("ProvidersCommand", "id"), JsonRead::uuidString(provider.id))
        //: The provider's wire protocol.
        + line(QCoreApplication::translate("ProvidersCommand", "wire"), Wire::rawValue(provider.wire))
        + line(QCoreApplication::translate("ProvidersCommand", "base URL"), provider.baseURL)
        + line(QCoreApplication::translate("ProvidersCommand", "model"), provider.model)
        //: The provider's API key.
        + line(QCoreApplication::translate("ProvidersCommand", "key"), keyShown);
}

// Values go in unfiltered, since JSON escapes control characters itself. As in block(), noKey wins
// over whatever state the keyring gave.
QJsonObject object(const Provider &provider, bool selected, ProviderStore::KeyState key)
{
    return {
        {QStringLiteral("name"), provider.name},
        {QStringLiteral("id"), JsonRead::uuidString(provider.id)},
        {QStringLiteral("wire"), Wire::rawValue(provider.wire)},
        {QStringLiteral("baseURL"), provider.baseURL},
        {QStringLiteral("model"), provider.model},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("key"), provider.noKey ? QStringLiteral("not needed") : keyText(key)},
    };
}

} // namespace

CliCommand ProvidersCommand::command()
{
    return {QStringLiteral("providers"),
            QCoreApplication::translate("ProvidersCommand", "List the providers configured in Orvane."), &start};
}

CliCommand::Result ProvidersCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary + u' '
                                     + QCoreApplication::translate("ProvidersCommand", "Keys are never shown."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("ProvidersCommand", "Print one JSON array."));
    if (const auto exit = Console::parseListing(parser, arguments, json))
        return *exit;

    // On the heap and owned by the application, because the callback below can run after start()
    // has returned.
    auto *store = new ProviderStore(StoreAccess::readOnly, QCoreApplication::instance());
    if (!store->loadProblem().isEmpty()) {
        Console::err(
            QCoreApplication::translate("ProvidersCommand", "%1: the stored provider list cannot be read (%2)\n")
                .arg(program, store->loadProblem()));
        return ExitStatus::failed;
    }
    // The reads are requested before afterKeychain() is called, so the callback finds their
    // outcome in the store.
    for (const Provider &provider : store->providers())
        store->readKey(provider.id);
    const bool asJson = parser.isSet(json);
    // Captures copies of program and asJson, since the parser and the other locals may be gone by
    // then.
    return CliCommand::afterKeychain(*store, [store, program, asJson] {
        QJsonArray array;
        QString text;
        for (const Provider &provider : store->providers()) {
            const bool selected = provider.id == store->selectedID();
            const ProviderStore::KeyState key = store->keyState(provider.id);
            array.append(object(provider, selected, key));
            text += block(provider, selected, key);
        }
        if (asJson) {
            Console::jsonLine(array);
        } else {
            Console::out(store->providers().isEmpty()
                             ? QCoreApplication::translate("ProvidersCommand", "No providers are configured.\n")
                             : text);
            // A keyring failure does not fail the command: the list itself is still good, so the
            // status stays ok. JSON output gives no reason, only each key's state.
            if (!store->keyReadFailure().isEmpty())
                Console::err(QCoreApplication::translate("ProvidersCommand", "%1: no secret store: %2\n")
                                 .arg(program, store->keyReadFailure()));
        }
        return ExitStatus::ok;
    });
}
