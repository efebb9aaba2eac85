/*
 * Lists the stored conversations on stdout, as aligned text lines or as one JSON array. The start
 * function parses the arguments, opens the history read-only and stops with a message on stderr if
 * it did not load. Otherwise it walks the conversations in the order the store holds them and
 * turns each into a JSON object or a text line. The provider list is opened only on the JSON path,
 * because only the objects carry a cost.
 */
#include "conversationscommand.h"

#include "console.h"

#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "model/replycost.h"
#include "text/displaytext.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString updatedText(const Conversation &conversation)
{
    return conversation.updatedAt.toDateTime().toString(Qt::ISODateWithMs);
}

// "cost": dollars at the user's prices, only when some reply's cost is known.
QJsonObject object(const Conversation &conversation, const ModelPrices &prices)
{
    QJsonObject object {
        {QStringLiteral("id"), JsonRead::uuidString(conversation.id)},
        {QStringLiteral("title"), conversation.title},
        {QStringLiteral("updatedAt"), updatedText(conversation)},
        {QStringLiteral("messageCount"), conversation.messages.size()},
    };
    // The total is optional, so a missing "cost" means unknown, while a known total of 0 would
    // still be written as 0.
    if (const auto cost = ReplyCost::total(conversation.messages, prices))
        object.insert(QStringLiteral("cost"), *cost);
    // In their stored form, only when set.
    if (!conversation.systemPrompt.isEmpty())
        object.insert(QStringLiteral("systemPrompt"), conversation.systemPrompt);
    if (!conversation.parameters.isEmpty())
        object.insert(QStringLiteral("parameters"), conversation.parameters.toJson());
    return object;
}

QString line(const Conversation &conversation)
{
    const qsizetype count = conversation.messages.size();
    // The count column is padded to 12 characters: "1 message" gets three spaces and "12 messages"
    // one, while a longer text is kept whole and pushes its title to the right. The four values go
    // into one arg call, so a title that contains "%1" is not taken for a placeholder.
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(JsonRead::uuidString(conversation.id), updatedText(conversation),
             (count == 1 ? QCoreApplication::translate("ConversationsCommand", "%1 message")
                         : QCoreApplication::translate("ConversationsCommand", "%1 messages"))
                 .arg(count)
                 .leftJustified(12),
             DisplayText::printable(conversation.title));
}

} // namespace

CliCommand ConversationsCommand::command()
{
    return {QStringLiteral("conversations"),
            QCoreApplication::translate("ConversationsCommand", "List the stored conversations, newest first."),
            &start};
}

CliCommand::Result ConversationsCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("ConversationsCommand", "Print one JSON array."));
    // A value here means the run is already over, for help or a usage mistake, and is the exit
    // status. The json option is handed over because it is not added to the parser in this
    // function.
    if (const auto exit = Console::parseListing(parser, arguments, json))
        return *exit;

    const ConversationStore store(StoreAccess::readOnly);
    // Without this check a history that failed to load could be listed as if there were no
    // conversations.
    if (!store.loadProblem().isEmpty()) {
        Console::err(QCoreApplication::translate("ConversationsCommand", "%1: %2 cannot be used: %3\n")
                         .arg(program, store.filePath(), store.loadProblem()));
        return ExitStatus::failed;
    }
    const Conversations &conversations = store.conversations();
    if (parser.isSet(json)) {
        // Prices come with the provider list; no key is read for them.
        const ProviderStore providers(StoreAccess::readOnly);
        const ModelPrices prices = ReplyCost::pricesOf(providers.providers());
        QJsonArray array;
        for (const Conversation &conversation : conversations)
            array.append(object(conversation, prices));
        Console::jsonLine(array);
        return ExitStatus::ok;
    }
    QString text;
    for (const Conversation &conversation : conversations)
        text += line(conversation);
    // The "No conversations." text belongs to the plain listing only; with --json an empty history
    // prints an empty array, so a script can parse the output in both cases.
    Console::out(conversations.isEmpty() ? QCoreApplication::translate("ConversationsCommand", "No conversations.\n")
                                         : text);
    return ExitStatus::ok;
}
