#include "providerscommand.h"

#include "console.h"
#include "storedproviders.h"
#include "terminaltext.h"

#include "model/jsonread.h"

#include <QCommandLineParser>

namespace {

QString keyText(StoredProviders::KeyState state)
{
    switch (state) {
    case StoredProviders::KeyState::set:
        return QStringLiteral("set");
    case StoredProviders::KeyState::unavailable:
        return QStringLiteral("no secret store");
    case StoredProviders::KeyState::notSet:
    case StoredProviders::KeyState::loading:
        break;
    }
    return QStringLiteral("not set");
}

QString block(const Provider &provider, bool selected, StoredProviders::KeyState key)
{
    const auto line = [](const char *label, const QString &value) {
        return QStringLiteral("  %1%2\n").arg(QString::fromLatin1(label).leftJustified(10), TerminalText::printable(value));
    };
    return TerminalText::printable(provider.name) + (selected ? QStringLiteral(" (selected)") : QString()) + u'\n'
        + line("id", JsonRead::uuidString(provider.id)) + line("wire", Wire::rawValue(provider.wire))
        + line("base URL", provider.baseURL) + line("model", provider.model) + line("key", keyText(key));
}

QJsonObject object(const Provider &provider, bool selected, StoredProviders::KeyState key)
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
    return {QStringLiteral("providers"), QStringLiteral("List the providers configured in Orvane."), &run};
}

int ProvidersCommand::run(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary + QStringLiteral(" Keys are never shown."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON array."));
    if (const auto exit = Console::parseListing(parser, arguments, json))
        return *exit;

    StoredProviders stored;
    if (!stored.problem().isEmpty()) {
        Console::err(QStringLiteral("%1: the stored provider list cannot be read (%2)\n").arg(program, stored.problem()));
        return ExitStatus::failed;
    }
    Providers providers = stored.providers();
    const QList<StoredProviders::KeyState> keys = stored.readKeys(providers);

    QJsonArray array;
    QString text;
    for (qsizetype i = 0; i < providers.size(); ++i) {
        const bool selected = providers.at(i).id == stored.selectedID();
        array.append(object(providers.at(i), selected, keys.at(i)));
        text += block(providers.at(i), selected, keys.at(i));
    }
    if (parser.isSet(json)) {
        Console::jsonLine(array);
    } else {
        Console::out(providers.isEmpty() ? QStringLiteral("No providers are configured.\n") : text);
        if (!stored.secretStoreFailure().isEmpty())
            Console::err(QStringLiteral("%1: no secret store: %2\n").arg(program, stored.secretStoreFailure()));
    }
    return ExitStatus::ok;
}
