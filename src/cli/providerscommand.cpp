#include "providerscommand.h"

#include "console.h"

#include "text/displaytext.h"
#include "model/jsonread.h"
#include "model/providerstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString keyText(ProviderStore::KeyState state)
{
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

QString block(const Provider &provider, bool selected, ProviderStore::KeyState key)
{
    const auto line = [](const char *label, const QString &value) {
        return QStringLiteral("  %1%2\n").arg(QString::fromLatin1(label).leftJustified(10), DisplayText::printable(value));
    };
    return DisplayText::printable(provider.name) + (selected ? QStringLiteral(" (selected)") : QString()) + u'\n'
        + line("id", JsonRead::uuidString(provider.id)) + line("wire", Wire::rawValue(provider.wire))
        + line("base URL", provider.baseURL) + line("model", provider.model) + line("key", keyText(key));
}

QJsonObject object(const Provider &provider, bool selected, ProviderStore::KeyState key)
{
    return {
        {QStringLiteral("name"), provider.name},
        {QStringLiteral("id"), JsonRead::uuidString(provider.id)},
        {QStringLiteral("wire"), Wire::rawValue(provider.wire)},
        {QStringLiteral("baseURL"), provider.baseURL},
        {QStringLiteral("model"), provider.model},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("key"), keyText(key)},
    };
}

} // namespace

CliCommand ProvidersCommand::command()
{
    return {QStringLiteral("providers"), QStringLiteral("List the providers configured in Orvane."), &start};
}

CliCommand::Result ProvidersCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary + QStringLiteral(" Keys are never shown."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON array."));
    if (const auto exit = Console::parseListing(parser, arguments, json))
        return *exit;

    auto *store = new ProviderStore(StoreAccess::readOnly, QCoreApplication::instance());
    if (!store->loadProblem().isEmpty()) {
        Console::err(
            QStringLiteral("%1: the stored provider list cannot be read (%2)\n").arg(program, store->loadProblem()));
        return ExitStatus::failed;
    }
    for (const Provider &provider : store->providers())
        store->readKey(provider.id);
    const bool asJson = parser.isSet(json);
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
            Console::out(store->providers().isEmpty() ? QStringLiteral("No providers are configured.\n") : text);
            if (!store->keyReadFailure().isEmpty())
                Console::err(QStringLiteral("%1: no secret store: %2\n").arg(program, store->keyReadFailure()));
        }
        return ExitStatus::ok;
    });
}
