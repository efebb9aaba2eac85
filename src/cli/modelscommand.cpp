/*
 * Fetches the model ids of one provider and prints them. The start function only parses the
 * options and starts the request; the answer arrives later through the event loop, where one of
 * two handlers prints the result and ends the process with its exit status. Choosing the provider
 * and getting its key is left to ProviderOptions, which calls back with the provider once it is
 * ready.
 */
#include "modelscommand.h"

#include "console.h"
#include "provideroptions.h"
#include "services/modelsservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace {

int printModels(const QStringList &models, bool json)
{
    // In JSON form an empty list still prints an empty array, while the plain form prints nothing
    // for it; both count as success.
    if (json)
        Console::jsonLine(QJsonArray::fromStringList(models));
    else
        for (const QString &model : models)
            Console::out(model + u'\n');
    return ExitStatus::ok;
}

int printError(const QString &description, bool json)
{
    // With --json the error goes out twice: as an object on stdout for a program that parses it,
    // and as plain text on stderr.
    if (json)
        Console::jsonLine(QJsonObject {{QStringLiteral("error"), description}});
    Console::err(description + u'\n');
    return ExitStatus::failed;
}

} // namespace

CliCommand ModelsCommand::command()
{
    return {QStringLiteral("models"),
            QCoreApplication::translate("ModelsCommand", "List the models a provider offers, sorted."), &start};
}

CliCommand::Result ModelsCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("ModelsCommand", "With --wire the API key is read from ORVANE_API_KEY."));
    const QCommandLineOption help = parser.addHelpOption();
    // The constructor adds the provider options to the parser, so it has to come before parse().
    // Model::unused leaves out --model, which therefore counts as an unknown option here.
    ProviderOptions providerOptions(parser, ProviderOptions::Model::unused);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("ModelsCommand", "Print the ids as one JSON array."));
    parser.addOption(json);

    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [options]")));
        return ExitStatus::ok;
    }
    const QStringList positional = parser.positionalArguments();
    const bool asJson = parser.isSet(json);
    const bool keyFromEnvironment = providerOptions.keyFromEnvironment(parser);
    // The callback may run after this function has returned, when a stored key had to be read
    // first. That is why it captures copies and neither the parser nor providerOptions.
    return providerOptions.withProvider(
        parser, program,
        [program, positional, asJson, keyFromEnvironment](const Provider &provider) -> CliCommand::Result {
            // Checked only once a provider was found, so a mistake in the provider options is
            // reported before a stray argument.
            if (!positional.isEmpty())
                return Console::usageError(program,
                                           QCoreApplication::translate("ModelsCommand", "unexpected argument '%1'")
                                               .arg(positional.constFirst()));
            // Owned by the application object, because the request goes on after this callback has
            // ended.
            auto *network = new QNetworkAccessManager(QCoreApplication::instance());
            ModelsFetch *fetch = ModelsService(network).fetchModels(provider, network);
            QObject::connect(fetch, &ModelsFetch::finished, fetch, [asJson](const QStringList &models) {
                QCoreApplication::exit(printModels(models, asJson));
            });
            QObject::connect(
                fetch, &ModelsFetch::failed, fetch, [asJson, keyFromEnvironment](const ModelsFetchError &error) {
                    // With --wire the key can come only from the environment, so a missing key
                    // gets the text that names the variable. Other errors, and a missing key of a
                    // stored provider, keep their own description.
                    const bool environmentKeyMissing
                        = keyFromEnvironment && error.kind == ModelsFetchError::Kind::missingAPIKey;
                    QCoreApplication::exit(printError(
                        environmentKeyMissing ? ProviderOptions::missingEnvironmentKeyText() : error.description(),
                        asJson));
                });
            // No status yet: main then enters the event loop, which the two handlers above leave
            // through exit().
            return std::nullopt;
        });
}
