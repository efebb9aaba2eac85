#include "chatcommand.h"

#include "console.h"
#include "provideroptions.h"
#include "replyprinter.h"
#include "services/chatservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <memory>

CliCommand ChatCommand::command()
{
    return {QStringLiteral("chat"),
            QCoreApplication::translate("ChatCommand", "Send one message and print the reply as it streams."), &start};
}

CliCommand::Result ChatCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("ChatCommand", "With --wire the API key is read from ORVANE_API_KEY."));
    const QCommandLineOption help = parser.addHelpOption();
    ProviderOptions providerOptions(parser, ProviderOptions::Model::required);
    const QCommandLineOption system(QStringLiteral("system"),
                                    QCoreApplication::translate("ChatCommand", "System message sent first."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("ChatCommand", "Print one JSON object per line."));
    const QCommandLineOption showReasoning(
        QStringLiteral("show-reasoning"),
        QCoreApplication::translate("ChatCommand", "Print the model's reasoning before the answer (plain output)."));
    parser.addOptions({system, json, showReasoning});
    parser.addPositionalArgument(QStringLiteral("MESSAGE"),
                                 QCoreApplication::translate("ChatCommand", "The user message."));

    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [options] MESSAGE")));
        return ExitStatus::ok;
    }
    // The parser is gone when the provider's key has arrived: take what the reply needs now.
    const QStringList positional = parser.positionalArguments();
    const std::optional<QString> systemText = parser.isSet(system) ? std::optional(parser.value(system)) : std::nullopt;
    const bool asJson = parser.isSet(json);
    const bool withReasoning = parser.isSet(showReasoning);
    const bool keyFromEnvironment = providerOptions.keyFromEnvironment(parser);
    return providerOptions.withProvider(
        parser, program,
        [program, positional, systemText, asJson, withReasoning,
         keyFromEnvironment](const Provider &provider) -> CliCommand::Result {
            if (positional.size() != 1)
                return Console::usageError(program,
                                           QCoreApplication::translate("ChatCommand", "expected exactly one MESSAGE"));
            ChatMessages messages;
            if (systemText)
                messages.append(ChatMessage::make(ChatRole::system, *systemText));
            messages.append(ChatMessage::make(ChatRole::user, positional.constFirst()));

            auto *network = new QNetworkAccessManager(QCoreApplication::instance());
            const auto printer = std::make_shared<ReplyPrinter>(asJson, withReasoning);
            ChatStream *stream = ChatService(network).stream(provider, messages, network);
            QObject::connect(stream, &ChatStream::eventReceived, stream,
                             [printer](const ChatEvent &event) { printer->event(event); });
            QObject::connect(stream, &ChatStream::finished, stream,
                             [printer, stream] { QCoreApplication::exit(printer->finished(stream->isCut())); });
            QObject::connect(
                stream, &ChatStream::failed, stream, [printer, keyFromEnvironment](const ChatServiceError &error) {
                    const bool environmentKeyMissing
                        = keyFromEnvironment && error.kind == ChatServiceError::Kind::missingAPIKey;
                    QCoreApplication::exit(printer->failed(
                        environmentKeyMissing ? ProviderOptions::missingEnvironmentKeyText() : error.description()));
                });
            return std::nullopt;
        });
}
