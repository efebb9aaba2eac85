/*
 * Sends one user message to a provider and streams the reply to the terminal, optionally as the
 * next turn of a stored conversation. start() takes all it needs from the parser, reads the
 * attached files, loads the conversation if one is named, and then leaves the rest to a callback
 * that runs once the provider is known. The callback builds the messages and their attachment
 * parts, opens the stream and connects it to a ReplyPrinter and, when there is one, the
 * StoredTurn. Both are shared pointers held by the connected lambdas, as the reply arrives after
 * start() has returned. The stream's end or failure stores the turn and then ends the event loop
 * with the exit status.
 */
#include "chatcommand.h"

#include "console.h"
#include "provideroptions.h"
#include "replyprinter.h"
#include "storedturn.h"

#include "attachments/attachmentsending.h"
#include "media/mediadecoder.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "services/chatservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <memory>
#include <variant>

CliCommand ChatCommand::command()
{
    return {QStringLiteral("chat"),
            QCoreApplication::translate("ChatCommand", "Send one message and print the reply as it streams."), &start};
}

namespace {

// The stored conversation --conversation names; none with the exit status when it cannot be used.
std::variant<Conversation, int> storedConversation(const QString &program, const QString &idText)
{
    // Opened read-only, since this step only looks the conversation up; the turn is written back
    // later through StoredTurn.
    const ConversationStore store(StoreAccess::readOnly);
    if (!store.loadProblem().isEmpty()) {
        Console::err(QCoreApplication::translate("ChatCommand", "%1: %2 cannot be used: %3\n")
                         .arg(program, store.filePath(), store.loadProblem()));
        return ExitStatus::failed;
    }
    // Upper-casing first makes it irrelevant in which case the id was typed.
    const std::optional<QUuid> id = JsonRead::parseUuid(idText.toUpper());
    // Text that is no UUID and a UUID that no conversation has end the same way, as a usage
    // mistake with status 2, whereas a store that cannot be read gives 1 above.
    if (const auto conversation = id ? store.conversation(*id) : std::nullopt)
        return *conversation;
    return Console::usageError(
        program,
        QCoreApplication::translate("ChatCommand",
                                    "no stored conversation has the id '%1'; 'orvane-cli conversations' lists them")
            .arg(idText));
}

// Each file read once; the problem of the first that cannot be attached.
std::variant<QList<PendingAttachment>, QString> readAttachments(const QStringList &paths)
{
    const MediaDecoder media;
    QList<PendingAttachment> pending;
    for (const QString &path : paths) {
        // Stops at the first bad file, so a message is never sent with only some of its
        // attachments. Without --attach the list is empty and so is the result.
        auto read = AttachmentIntake::fromFile(path, media);
        if (const QString *problem = std::get_if<QString>(&read))
            return *problem;
        pending.append(std::get<PendingAttachment>(std::move(read)));
    }
    return pending;
}

// Every attachment of the messages ready for the wire: the new ones from what was read, the
// earlier ones from the history's folder.
std::variant<AttachmentParts, QString> wireParts(const ChatMessages &messages, const QList<PendingAttachment> &pending)
{
    const MediaDecoder media;
    // The folder is derived from the default history path, the place where attachments of earlier
    // turns are kept.
    const AttachmentStore store
        = AttachmentStore::besideHistory(ConversationStore::defaultFilePath(StoreAccess::readOnly));
    AttachmentParts parts;
    for (const ChatMessage &message : messages) {
        for (const Attachment &attachment : message.attachments) {
            std::optional<QByteArray> bytes;
            // New attachments are matched by id and use the bytes already in memory, so they need
            // not be in the store yet. For a message with a new file A after an earlier one with
            // B, A comes from pending and B is read by its digest.
            for (const PendingAttachment &item : pending) {
                if (item.attachment.id == attachment.id)
                    bytes = item.bytes;
            }
            // This may still leave none when the file is gone or no longer matches its digest;
            // partOf() takes that case and decides what goes instead.
            if (!bytes)
                bytes = store.read(attachment.sha256);
            auto part = AttachmentSending::partOf(attachment, bytes, media);
            // One refused attachment refuses the whole request, before anything has been sent.
            if (const QString *problem = std::get_if<QString>(&part))
                return *problem;
            // Keyed by attachment id and not by digest, so two attachments with the same bytes
            // each have their own part.
            parts.insert(attachment.id, std::get<AttachmentPart>(std::move(part)));
        }
    }
    return parts;
}

} // namespace

CliCommand::Result ChatCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        command().summary + u' '
        + QCoreApplication::translate("ChatCommand", "With --wire the API key is read from ORVANE_API_KEY."));
    const QCommandLineOption help = parser.addHelpOption();
    ProviderOptions providerOptions(parser, ProviderOptions::Model::required);
    const QCommandLineOption system(
        QStringLiteral("system"),
        QCoreApplication::translate("ChatCommand",
                                    "System message sent first; with --conversation, the conversation's system prompt "
                                    "from now on."),
        QStringLiteral("TEXT"));
    const QCommandLineOption conversationOption(
        QStringLiteral("conversation"),
        QCoreApplication::translate("ChatCommand",
                                    "Continue this stored conversation (with its provider unless --provider or "
                                    "--wire, its system prompt and parameters) and store the message and the reply "
                                    "in it."),
        QStringLiteral("ID"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("ChatCommand", "Print one JSON object per line."));
    const QCommandLineOption showReasoning(
        QStringLiteral("show-reasoning"),
        QCoreApplication::translate("ChatCommand", "Print the model's reasoning before the answer (plain output)."));
    const QCommandLineOption attach(
        QStringLiteral("attach"),
        QCoreApplication::translate("ChatCommand",
                                    "Send this file with the message: an image, a PDF or a UTF-8 text file (may be "
                                    "given more than once)."),
        QStringLiteral("FILE"));
    parser.addOptions({system, conversationOption, json, showReasoning, attach});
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
    // An absent --system and an empty one stay distinct: without the option this is none, while
    // --system "" gives an empty text that is still set.
    const std::optional<QString> systemText = parser.isSet(system) ? std::optional(parser.value(system)) : std::nullopt;
    const bool asJson = parser.isSet(json);
    const bool withReasoning = parser.isSet(showReasoning);
    const bool keyFromEnvironment = providerOptions.keyFromEnvironment(parser);
    // Done before the provider is looked up, so an unreadable file ends the command early with
    // status 1.
    auto attachmentsRead = readAttachments(parser.values(attach));
    if (const QString *problem = std::get_if<QString>(&attachmentsRead)) {
        Console::err(program + QStringLiteral(": ") + *problem + u'\n');
        return ExitStatus::failed;
    }
    const QList<PendingAttachment> attachments = std::get<QList<PendingAttachment>>(attachmentsRead);
    // Stays null without --conversation, and every later use tests for that.
    std::shared_ptr<StoredTurn> storedTurn;
    if (parser.isSet(conversationOption)) {
        // The count is checked here as well as in the callback below, because the next steps
        // already use the first positional and taking the first of an empty list is not allowed.
        if (positional.size() != 1)
            return Console::usageError(program,
                                       QCoreApplication::translate("ChatCommand", "expected exactly one MESSAGE"));
        auto found = storedConversation(program, parser.value(conversationOption));
        if (const int *status = std::get_if<int>(&found))
            return *status;
        // The turn gets the message, the new system text and the attachments now, so the callback
        // can simply ask it for the history and settings to send.
        storedTurn = std::make_shared<StoredTurn>(std::get<Conversation>(found), positional.constFirst(), systemText,
                                                  attachments);
    }
    // The lambda captures by value because it may run after start() has returned. The last
    // argument offers the stored conversation's provider, or none for a plain message.
    return providerOptions.withProvider(
        parser, program,
        [program, positional, systemText, asJson, withReasoning, keyFromEnvironment, storedTurn,
         attachments](const Provider &provider) -> CliCommand::Result {
            // Covers the run without --conversation, which has not counted the positionals yet.
            if (positional.size() != 1)
                return Console::usageError(program,
                                           QCoreApplication::translate("ChatCommand", "expected exactly one MESSAGE"));
            ChatMessages messages;
            ConversationSettings settings;
            if (storedTurn) {
                messages = storedTurn->history();
                settings = storedTurn->settings();
            } else {
                // The system message has to come first. With --system S and the message M the list
                // is S, M; without the option it is M alone, and the settings keep their defaults.
                if (systemText)
                    messages.append(ChatMessage::make(ChatRole::system, *systemText));
                ChatMessage user = ChatMessage::make(ChatRole::user, positional.constFirst());
                // Only the descriptions go into the message. The bytes travel separately in the
                // parts, which wireParts() finds by the same ids.
                for (const PendingAttachment &pending : attachments)
                    user.attachments.append(pending.attachment);
                messages.append(user);
            }
            // Goes over all messages, so a continued conversation sends its earlier attachments
            // again along with the new ones.
            auto parts = wireParts(messages, attachments);
            if (const QString *problem = std::get_if<QString>(&parts)) {
                Console::err(program + QStringLiteral(": ") + *problem + u'\n');
                return ExitStatus::failed;
            }

            // Owned by the application object, as the request outlives this lambda.
            auto *network = new QNetworkAccessManager(QCoreApplication::instance());
            const auto printer = std::make_shared<ReplyPrinter>(asJson, withReasoning);
            // What did not reach the conversation is said after the reply, as a failure.
            const auto stored = [storedTurn](bool failed) -> QString {
                if (!storedTurn)
                    return {};
                // Returns the problem as text, empty when the turn was stored or there is none to
                // store, so both endings below test it in the same way.
                const std::optional<QString> problem = storedTurn->storeBack(failed);
                return problem
                    ? QCoreApplication::translate("ChatCommand", "the reply was not stored: %1").arg(*problem)
                    : QString();
            };
            // The ChatService is a temporary that is gone after this statement; the stream is what
            // goes on.
            ChatStream *stream
                = ChatService(network).stream(provider, messages, settings, std::get<AttachmentParts>(parts), network);
            // The stream is also the context object of these connections, so they end with it.
            // Each event goes to the printer first and then to the turn, which thus collects the
            // reply that storeBack() later saves.
            QObject::connect(stream, &ChatStream::eventReceived, stream, [printer, storedTurn](const ChatEvent &event) {
                printer->event(event);
                if (storedTurn)
                    storedTurn->event(event);
            });
            QObject::connect(stream, &ChatStream::finished, stream, [printer, stored, stream, storedTurn] {
                // The ending must be set before stored() is called, since that call writes the
                // turn. A stream that finished but was cut counts as interrupted.
                if (storedTurn && stream->isCut())
                    storedTurn->setEnding(ReplyEnding::interrupted);
                const QString problem = stored(false);
                // A complete reply that could not be stored still exits as a failure, so a script
                // does not take the conversation as updated.
                QCoreApplication::exit(problem.isEmpty() ? printer->finished(stream->isCut())
                                                         : printer->failed(problem));
            });
            QObject::connect(
                stream, &ChatStream::failed, stream,
                [printer, keyFromEnvironment, stored, storedTurn](const ChatServiceError &error) {
                    // Only a key expected from the environment gets the text about the variable; a
                    // missing key of a stored provider keeps the error's own description.
                    const bool environmentKeyMissing
                        = keyFromEnvironment && error.kind == ChatServiceError::Kind::missingAPIKey;
                    // A transport error means the connection broke, so what has arrived is kept as
                    // interrupted; any other kind marks the reply as failed.
                    if (storedTurn)
                        storedTurn->setEnding(error.kind == ChatServiceError::Kind::transport ? ReplyEnding::interrupted
                                                                                              : ReplyEnding::failed);
                    const QString problem = stored(true);
                    // Two things can go wrong here. The storing problem is printed on its own, so
                    // the request's error remains what the printer reports and what sets the
                    // status.
                    if (!problem.isEmpty())
                        Console::err(problem + u'\n');
                    QCoreApplication::exit(printer->failed(
                        environmentKeyMissing ? ProviderOptions::missingEnvironmentKeyText() : error.description()));
                });
            // The stream is still running; whichever of finished and failed comes ends the event
            // loop.
            return std::nullopt;
        },
        storedTurn ? storedTurn->providerID() : std::nullopt);
}
