/*
 * Exercises message versions in a chat (regenerate, edit and resend, paging, continuing a cut
 * reply, forking) against a local provider server and a conversations file. A test scripts the
 * next reply, starts a turn through the Chat helper, waits for the turn to end and then compares
 * up to three views: the path shown, the request body the server got and what a second store reads
 * back from the file. Requests are numbered from zero over the life of one Chat, so after two
 * turns the next request is index 2. The reply must be scripted before the action that asks for
 * it.
 */
#include "engine/chatviewmodel.h"
#include "media/mediadecoder.h"
#include "model/conversationstore.h"
#include "model/messageversions.h"
#include "providerserver.h"
#include "testhome.h"
#include "wirelines.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

Q_DECLARE_METATYPE(ProviderWire)
Q_DECLARE_METATYPE(TokenUsage)

namespace {

using Path = QList<QPair<QString, QString>>; // (role, content) pairs

Path pathOf(const ChatMessages &messages)
{
    Path path;
    for (const ChatMessage &message : messages)
        path.append({Role::rawValue(message.role), message.content});
    return path;
}

// One window's chat against the local provider and a real conversations file in a fresh home.
struct Chat
{
    // Members are built from top to bottom and destroyed in reverse: the home exists before the
    // store is made, and the network manager before the chat that takes a pointer to it.
    TestHome home;
    ProviderServer server;
    QNetworkAccessManager network;
    ConversationStore store;
    mutable ChatViewModel chat {&network};
    QAbstractItemModelTester tester {chat.messageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    // Read when provider() and the answer helpers are called, so a test changes it before
    // scripting the first reply.
    ProviderWire wire = ProviderWire::openAI;

    // Leaves one empty conversation selected in the store and open in the chat. Helpers that
    // dereference conversationID() depend on that.
    Chat()
    {
        chat.setStore(&store);
        store.newChat(std::nullopt);
        chat.activate(store.selected());
    }

    Provider provider() const { return server.provider(wire); }
    void answerWith(const QStringList &deltas, const TokenUsage &usage = {})
    {
        server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, deltas, usage)));
    }
    // A reply that the provider ends at its token limit.
    void answerCutWith(const QStringList &deltas, const TokenUsage &usage)
    {
        // Builds a normally finished reply and then rewrites its end marker, in the OpenAI and the
        // Anthropic spelling alike; the pattern that does not occur changes nothing. The match is
        // exact to the byte, so a space after the colon in the generated line would leave the
        // reply looking complete.
        QList<QByteArray> lines = WireLines::reply(wire, deltas, usage);
        for (QByteArray &line : lines)
            line.replace("\"finish_reason\":\"stop\"", "\"finish_reason\":\"length\"")
                .replace("\"stop_reason\":\"end_turn\"", "\"stop_reason\":\"max_tokens\"");
        server.setChatReply(wire, ServerReply::sse(lines));
    }
    // Runs the event loop until the reply stops streaming. Returns false after 30 seconds, so the
    // result belongs in a QVERIFY. It says only that the turn is over, as a failed turn ends this
    // way too.
    bool turnEnded()
    {
        return QTest::qWaitFor([this] { return !chat.isStreaming(); }, 30000);
    }
    bool turn(const QString &text, const QString &answer)
    {
        answerWith({answer});
        chat.setInput(text);
        chat.send(provider());
        return turnEnded();
    }

    QUuid idAt(int row) const { return chat.messages().at(row).id; }
    QString idTextAt(int row) const
    {
        return chat.messageModel()->data(chat.messageModel()->index(row), MessageListModel::MessageIdRole).toString();
    }
    QVariant roleAt(int row, MessageListModel::Role role) const
    {
        return chat.messageModel()->data(chat.messageModel()->index(row), role);
    }
    Path shown() const { return pathOf(chat.messages()); }

    // What the provider got in request `index`.
    Path sent(qsizetype index) const
    {
        Path path;
        // Message content is either a plain string or a list of parts. From a list only the first
        // part's text is taken, so attachments behind it do not show in the path.
        for (const QJsonValue &message : server.requests().at(index).json().value("messages").toArray()) {
            const QJsonValue content = message["content"];
            path.append(
                {message["role"].toString(), content.isString() ? content.toString() : content[0]["text"].toString()});
        }
        return path;
    }

    // The open conversation as the file holds it once the store's saves are written, read by a
    // store of its own.
    Conversation stored() { return storedConversation(*chat.conversationID()); }
    Conversation storedConversation(const QUuid &id)
    {
        // Saves still waiting in the store must reach the file before the second store reads it.
        // An unknown id gives a default conversation without messages.
        store.flush();
        ConversationStore reread;
        for (const Conversation &conversation : reread.conversations()) {
            if (conversation.id == id)
                return conversation;
        }
        return {};
    }
};

const Path firstPath {{"user", "Hi"}, {"assistant", "A"}, {"user", "More"}, {"assistant", "B"}};

} // namespace

// A slot with a partner ending in _data runs once for each row of its table. Every test builds a
// Chat of its own, so file, server and request numbers start afresh.
class TestChatVersions : public QObject
{
    Q_OBJECT

private slots:
    void regenerateKeepsWhatFollowedAsAnEarlierVersion_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::newRow("openAI") << ProviderWire::openAI;
        QTest::newRow("anthropic") << ProviderWire::anthropic;
    }

    // Regenerating row 1 hides "More" and "B" behind version 1 and starts version 2 with an empty
    // reply. Paging between the versions must bring the hidden tail back, and a later turn grows
    // only the version that is shown.
    void regenerateKeepsWhatFollowedAsAnEarlierVersion()
    {
        QFETCH(ProviderWire, wire);
        Chat c;
        c.wire = wire;
        QVERIFY(c.turn("Hi", "A"));
        QVERIFY(c.turn("More", "B"));

        c.answerWith({"C"});
        // The checks up to turnEnded() run without the event loop, so they see what regenerate()
        // does by itself: the path is cut and the new version counted before any text arrives.
        c.chat.regenerate(c.idAt(1), c.provider());
        QVERIFY(c.chat.isStreaming());
        QCOMPARE(c.shown(), (Path {{"user", "Hi"}, {"assistant", ""}}));
        QCOMPARE(c.roleAt(1, MessageListModel::VersionCountRole), QVariant(2));
        QCOMPARE(c.roleAt(1, MessageListModel::VersionNumberRole), QVariant(2));
        QVERIFY(c.turnEnded());
        QCOMPARE(c.shown(), (Path {{"user", "Hi"}, {"assistant", "C"}}));
        QCOMPARE(c.sent(2), (Path {{"user", "Hi"}}));
        QCOMPARE(c.stored().messages, c.chat.messages());

        // Paging shows the earlier path and stores it as the conversation's messages.
        c.chat.pageVersion(c.idTextAt(1), -1);
        QCOMPARE(c.shown(), firstPath);
        QCOMPARE(c.roleAt(1, MessageListModel::VersionNumberRole), QVariant(1));
        QCOMPARE(pathOf(c.stored().messages), firstPath);
        c.chat.pageVersion(c.idTextAt(1), -1);
        QCOMPARE(c.shown(), firstPath);

        // The next turn continues the shown path, and the other version is still there.
        QVERIFY(c.turn("Again", "D"));
        QCOMPARE(c.sent(3),
                 (Path {{"user", "Hi"}, {"assistant", "A"}, {"user", "More"}, {"assistant", "B"}, {"user", "Again"}}));
        c.chat.pageVersion(c.idTextAt(1), 1);
        QCOMPARE(c.shown(), (Path {{"user", "Hi"}, {"assistant", "C"}}));
        const Path expected = firstPath + Path {{"user", "Again"}, {"assistant", "D"}};
        // The file now shows version 2, so the earlier path is looked up inside it. The version
        // index counts from zero here, unlike VersionNumberRole: 0 is the version with "A", six
        // messages long after the extra turn.
        QCOMPARE(pathOf(MessageVersions::shown(c.stored().messages, 1, 0)), expected);
    }

    void editAndResendMakesAVersionFromTheMessage()
    {
        Chat c;
        QVERIFY(c.turn("Hi", "A"));
        QVERIFY(c.turn("More", "B"));

        // Row 1 is a reply, which is refused, so no message is marked as being edited. Row 2 is
        // the user's "More" and is accepted.
        c.chat.beginEdit(c.idTextAt(1));
        QCOMPARE(c.chat.editingMessageId(), QString());
        c.chat.beginEdit(c.idTextAt(2));
        QCOMPARE(c.chat.editingMessageId(), c.idTextAt(2));

        c.answerWith({"E"});
        // The text is trimmed: the spaces and the line break around "Else" are gone both on screen
        // and in the request. Row 2 gets a second version, while rows 0 and 1 stay as they are.
        c.chat.resendEdited(c.idAt(2), QStringLiteral("  Else\n"), c.provider());
        QCOMPARE(c.chat.editingMessageId(), QString());
        QVERIFY(c.turnEnded());
        QCOMPARE(c.shown(), (Path {{"user", "Hi"}, {"assistant", "A"}, {"user", "Else"}, {"assistant", "E"}}));
        QCOMPARE(c.sent(2), (Path {{"user", "Hi"}, {"assistant", "A"}, {"user", "Else"}}));
        QCOMPARE(c.roleAt(2, MessageListModel::VersionCountRole), QVariant(2));

        c.chat.pageVersion(c.idTextAt(2), -1);
        QCOMPARE(c.shown(), firstPath);
        QCOMPARE(pathOf(c.stored().messages), firstPath);
    }

    // A message's files go with it into every later request: after a regenerate, and with its
    // edited text.
    void regenerateAndEditSendTheAttachmentsAgain()
    {
        Chat c;
        const MediaDecoder media;
        c.chat.setMedia(&media);
        QAbstractItemModelTester chips(c.chat.attachments(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString notes = c.home.path() + QStringLiteral("/notes.txt");
        QVERIFY(TestHome::writeFile(notes, "line one\n"));
        c.chat.attachFiles({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(notes)});
        QCOMPARE(c.chat.errorText(), QString());
        QCOMPARE(c.chat.attachments()->count(), 2);
        c.chat.removeAttachment(1);
        QCOMPARE(c.chat.attachments()->count(), 1);
        QCOMPARE(c.chat.attachments()->data(c.chat.attachments()->index(0), PendingAttachmentsModel::detailRole),
                 QVariant(QStringLiteral("9 bytes")));
        QVERIFY(c.turn("Read this", "A"));
        QCOMPARE(c.chat.attachments()->count(), 0);

        c.answerWith({"B"});
        c.chat.regenerate(c.idAt(1), c.provider());
        QVERIFY(c.turnEnded());
        c.answerWith({"C"});
        c.chat.resendEdited(c.idAt(0), QStringLiteral("Read it again"), c.provider());
        QVERIFY(c.turnEnded());

        QCOMPARE(c.server.requests().size(), 3);
        // The file text travels as a text part of its own, wrapped in a tag with its name. Two
        // line breaks stand before the closing tag: the file's own and the one the wrapper adds.
        const QJsonObject file {{"type", "text"}, {"text", "<file name=\"notes.txt\">\nline one\n\n</file>"}};
        // Request 0 is the turn, 1 the regenerate and 2 the edit, so only the last has the new
        // text in part 0. Part 1 is the same file in all three.
        for (qsizetype i = 0; i < 3; ++i) {
            const QJsonArray content
                = c.server.requests().at(i).json().value("messages").toArray().at(0)["content"].toArray();
            QCOMPARE(content.at(0)["text"].toString(),
                     i < 2 ? QStringLiteral("Read this") : QStringLiteral("Read it again"));
            QCOMPARE(content.at(1).toObject(), file);
        }
        QCOMPARE(c.stored().messages.at(0).attachments.size(), 1);
        QCOMPARE(c.stored().messages.at(0).attachments.first().name, QStringLiteral("notes.txt"));
    }

    // A version that fails before any text is taken back: the count returns to 1, and the earlier
    // reply is shown and stored again.
    void failedRegenerateShowsTheReplyAgain()
    {
        Chat c;
        QVERIFY(c.turn("Hi", "A"));
        c.server.setChatReply(c.wire, ServerReply::status(500, "down"));
        c.chat.regenerate(c.idAt(1), c.provider());
        QVERIFY(c.turnEnded());
        QVERIFY(!c.chat.errorText().isEmpty());
        QCOMPARE(c.shown(), (Path {{"user", "Hi"}, {"assistant", "A"}}));
        QCOMPARE(c.roleAt(1, MessageListModel::VersionCountRole), QVariant(1));
        QCOMPARE(c.stored().messages, c.chat.messages());
    }

    // Row 0 is the user's "Hi" and row 1 the reply "A". Only a missing provider gives the user an
    // error text; the other refusals are silent.
    void refusedActionsChangeNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("withProvider");
        QTest::addColumn<QString>("errorText");

        QTest::newRow("regenerate a user message") << "regenerate" << 0 << true << "";
        QTest::newRow("edit a reply") << "edit" << 1 << true << "";
        QTest::newRow("edit to blank") << "blank edit" << 0 << true << "";
        QTest::newRow("continue a reply that was not cut") << "continue" << 1 << true << "";
        QTest::newRow("page past the last version") << "page" << 1 << true << "";
        QTest::newRow("regenerate without a provider")
            << "regenerate" << 1 << false << "Pick a provider first (Settings Ctrl+,).";
        QTest::newRow("edit without a provider") << "edit" << 0 << false << "Pick a provider first (Settings Ctrl+,).";
    }

    void refusedActionsChangeNothing()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(bool, withProvider);
        QFETCH(QString, errorText);

        Chat c;
        QVERIFY(c.turn("Hi", "A"));
        const ChatMessages before = c.chat.messages();
        const std::optional<Provider> provider = withProvider ? std::optional(c.provider()) : std::nullopt;
        const QUuid id = c.idAt(row);
        if (action == "regenerate")
            c.chat.regenerate(id, provider);
        else if (action == "edit")
            c.chat.resendEdited(id, "x", provider);
        else if (action == "blank edit")
            c.chat.resendEdited(id, " \n", provider);
        else if (action == "continue")
            c.chat.continueReply(id, provider);
        else
            c.chat.pageVersion(c.idTextAt(row), 1);
        QVERIFY(!c.chat.isStreaming());
        QCOMPARE(c.chat.messages(), before);
        QCOMPARE(c.chat.errorText(), errorText);
        QCOMPARE(c.server.requests().size(), 1);
    }

    void actionsWaitForTheRunningTurn()
    {
        Chat c;
        QVERIFY(c.turn("Hi", "A"));
        // The delay keeps the second turn streaming. The four calls below also run before the
        // event loop does, so all of them meet a turn under way.
        c.server.setChatReply(c.wire, ServerReply::sse(WireLines::openAI({"B"})).withDelay(50));
        c.chat.setInput("More");
        c.chat.send(c.provider());
        const ChatMessages during = c.chat.messages();
        c.chat.regenerate(c.idAt(1), c.provider());
        c.chat.resendEdited(c.idAt(0), "x", c.provider());
        c.chat.beginEdit(c.idTextAt(0));
        c.chat.showVersion(c.idAt(1), 0);
        QCOMPARE(c.chat.messages(), during);
        QCOMPARE(c.chat.editingMessageId(), QString());
        QVERIFY(c.turnEnded());
        // Two requests and the plain path show that the refused calls were dropped and not kept
        // for after the turn.
        QCOMPARE(c.server.requests().size(), 2);
        QCOMPARE(c.shown(), firstPath);
    }

    void continueAddsToAReplyCutForLength_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::addColumn<QString>("sentPrefix");
        QTest::addColumn<TokenUsage>("firstUsage");
        QTest::addColumn<TokenUsage>("totalUsage");

        // Usage adds up over both parts of the reply: 10 + 20 input, 5 + 7 output and 15 + 27
        // total give 30, 12 and 42. The Anthropic row expects no total.
        QTest::newRow("openAI") << ProviderWire::openAI << "Once upon " << TokenUsage {10, 5, 15}
                                << TokenUsage {30, 12, 42};
        // The Anthropic wire refuses a final assistant turn ending in white space.
        QTest::newRow("anthropic") << ProviderWire::anthropic << "Once upon" << TokenUsage {10, 5, std::nullopt}
                                   << TokenUsage {30, 12, std::nullopt};
    }

    void continueAddsToAReplyCutForLength()
    {
        QFETCH(ProviderWire, wire);
        QFETCH(QString, sentPrefix);
        QFETCH(TokenUsage, firstUsage);
        QFETCH(TokenUsage, totalUsage);

        Chat c;
        c.wire = wire;
        // A thinking budget: the Anthropic wire refuses a started answer beside it.
        ConversationSettings settings;
        settings.parameters.thinkingBudget = 2048;
        settings.parameters.maxTokens = 4096;
        c.store.setSettings(*c.chat.conversationID(), settings);
        c.answerCutWith({"Once ", "upon "}, {10, 5, 15});
        c.chat.setInput("Tell");
        c.chat.send(c.provider());
        QVERIFY(c.turnEnded());
        QCOMPARE(c.roleAt(1, MessageListModel::CutForLengthRole), QVariant(true));
        QCOMPARE(c.stored().messages.at(1).ending, std::optional(ReplyEnding::length));
        QCOMPARE(c.chat.messages().at(1).usage, firstUsage);

        c.answerWith({"a time."}, {20, 7, 27});
        c.chat.continueReply(c.idAt(1), c.provider());
        QCOMPARE(c.roleAt(1, MessageListModel::CutForLengthRole), QVariant(false));
        QVERIFY(c.turnEnded());
        QCOMPARE(c.sent(1), (Path {{"user", "Tell"}, {"assistant", sentPrefix}}));
        const QJsonObject body = c.server.requests().at(1).json();
        QVERIFY2(!body.contains("thinking"), QJsonDocument(body).toJson().constData());
        QCOMPARE(body.value("max_tokens").toInt(), 4096);
        // The first request did carry the thinking budget, so its absence above comes from
        // continuing and not from a setting that got lost.
        if (wire == ProviderWire::anthropic)
            QVERIFY(c.server.requests().at(0).json().contains("thinking"));
        // The space after "upon" survives on screen on the Anthropic wire too, where it was
        // trimmed only from the request; without it the text would read "Once upona time."
        QCOMPARE(c.shown(), (Path {{"user", "Tell"}, {"assistant", "Once upon a time."}}));
        QCOMPARE(c.chat.messages().at(1).usage, totalUsage);
        QCOMPARE(c.stored().messages, c.chat.messages());
        QCOMPARE(c.stored().messages.at(1).ending, std::nullopt);
    }

    // The failure must leave the text and the cut mark as they were before. Without the mark the
    // second continueReply() would be refused, and " upon" would not be added.
    void aFailedContinueLeavesTheReplyReadyToContinue()
    {
        Chat c;
        c.answerCutWith({"Once"}, {});
        c.chat.setInput("Tell");
        c.chat.send(c.provider());
        QVERIFY(c.turnEnded());
        c.server.setChatReply(c.wire, ServerReply::status(500, "down"));
        c.chat.continueReply(c.idAt(1), c.provider());
        QVERIFY(c.turnEnded());
        QVERIFY(!c.chat.errorText().isEmpty());
        QCOMPARE(c.shown(), (Path {{"user", "Tell"}, {"assistant", "Once"}}));
        QCOMPARE(c.roleAt(1, MessageListModel::CutForLengthRole), QVariant(true));

        c.answerWith({" upon"});
        c.chat.continueReply(c.idAt(1), c.provider());
        QVERIFY(c.turnEnded());
        QCOMPARE(c.shown(), (Path {{"user", "Tell"}, {"assistant", "Once upon"}}));
    }

    void forkCopiesTheShownPathUpToTheMessage()
    {
        Chat c;
        const QUuid providerID = QUuid::createUuid();
        // The chat from the constructor has no provider. It is replaced by one with a provider id,
        // so that the test can see the id copied into the fork.
        c.store.remove(*c.chat.conversationID());
        c.store.newChat(providerID);
        c.chat.activate(c.store.selected());
        const QUuid original = *c.chat.conversationID();
        ConversationSettings settings {QStringLiteral("Be brief."), {}};
        settings.parameters.temperature = 0.5;
        c.store.setSettings(original, settings);
        QVERIFY(c.turn("Hi", "A"));
        QVERIFY(c.turn("More", "B"));
        c.answerWith({"B2"});
        // Gives row 3 a second version, so the original holds more than its shown path when it is
        // forked and must come through unchanged.
        c.chat.regenerate(c.idAt(3), c.provider());
        QVERIFY(c.turnEnded());
        const ChatMessages before = c.chat.messages();

        const std::optional<QUuid> fork = c.chat.forkFrom(c.idAt(1));
        QVERIFY(fork && *fork != original);
        QCOMPARE(c.store.selectedID(), fork);
        const Conversation stored = c.storedConversation(*fork);
        QCOMPARE(pathOf(stored.messages), (Path {{"user", "Hi"}, {"assistant", "A"}}));
        QCOMPARE(stored.title, QStringLiteral("Hi"));
        QCOMPARE(stored.providerID, std::optional(providerID));
        QCOMPARE(stored.settings(), settings);
        // The fork's messages need ids of their own, so that an id names a message in one
        // conversation only. The comparison reads the ids from the open chat, where the original
        // is still shown.
        for (const ChatMessage &message : stored.messages) {
            QCOMPARE(MessageVersions::count(message), 1);
            QVERIFY(message.id != c.idAt(0) && message.id != c.idAt(1));
        }
        QCOMPARE(c.storedConversation(original).messages, before);
        QCOMPARE(c.chat.forkFrom(QUuid::createUuid()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestChatVersions)
#include "tst_chatversions.moc"
