#include "chatcommand.h"

#include "console.h"
#include "provideroptions.h"
#include "replyprinter.h"
#include "services/chatservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

CliCommand ChatCommand::command()
{
    return {QStringLiteral("chat"), QStringLiteral("Send one message and print the reply as it streams."), &run};
}

int ChatCommand::run(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary + QStringLiteral(" With --wire the API key is read from ORVANE_API_KEY."));
    const QCommandLineOption help = parser.addHelpOption();
    ProviderOptions providerOptions(parser, ProviderOptions::Model::required);
    const QCommandLineOption system(QStringLiteral("system"), QStringLiteral("System message sent first."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object per line."));
    parser.addOptions({system, json});
    parser.addPositionalArgument(QStringLiteral("MESSAGE"), QStringLiteral("The user message."));

    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [options] MESSAGE")));
        return ExitStatus::ok;
    }
    QString problem;
    const std::optional<Provider> provider = providerOptions.provider(parser, &problem);
    if (!provider)
        return Console::usageError(program, problem);
    if (parser.positionalArguments().size() != 1)
        return Console::usageError(program, QStringLiteral("expected exactly one MESSAGE"));

    ChatMessages messages;
    if (parser.isSet(system))
        messages.append(ChatMessage::make(ChatRole::system, parser.value(system)));
    messages.append(ChatMessage::make(ChatRole::user, parser.positionalArguments().constFirst()));

    QNetworkAccessManager network;
    ReplyPrinter printer(parser.isSet(json));
    ChatStream *stream = ChatService(&network).stream(*provider, messages, &network);
    QObject::connect(stream, &ChatStream::eventReceived, stream,
                     [&printer](const ChatEvent &event) { printer.event(event); });
    QObject::connect(stream, &ChatStream::finished, stream, [&printer] { QCoreApplication::exit(printer.finished()); });
    QObject::connect(stream, &ChatStream::failed, stream,
                     [&printer](const ChatServiceError &error) { QCoreApplication::exit(printer.failed(error)); });
    return QCoreApplication::exec();
}
