/*
 * Runs whole chat turns against a local provider server and a conversations file, and checks what
 * the window's model shows, what the server was sent and what the file holds afterwards. Tests
 * build an Engine, script the server's reply, call send() and let the real event loop carry the
 * network traffic. The time the engine reads comes from a stepped clock, so batching intervals and
 * thinking seconds can be compared exactly. Failed, stopped, dropped and abandoned turns are
 * covered as well as plain ones. The reply has to be scripted before send(), and handlers that
 * must see the first change are connected before it.
 */
#include "engine/chatviewmodel.h"
#include "model/conversationstore.h"
#include "providerserver.h"
#include "steppedtiming.h"
#include "streamrecorder.h"
#include "testhome.h"
#include "wirelines.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(ProviderWire)
Q_DECLARE_METATYPE(TokenUsage)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<ReplyEnding>)

namespace {

// One main window's engine against a real local provider and a real conversations file in a
// fresh home: the clock is stepped by the test, run-later is the real event loop.
struct Engine
{
    // Members are built in this order and destroyed in reverse, and the order matters: the home
    // exists before the store, and the clock before the chat, whose initializer calls timing() and
    // so needs the clock already.
    TestHome home;
    ProviderServer server;
    QNetworkAccessManager network;
    SteppedTiming clock;
    ConversationStore store;
    ChatViewModel chat {&network, timing()};
    QAbstractItemModelTester tester {chat.messageModel(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QSignalSpy streamEnds {&chat, &ChatViewModel::streamEnd};

    // activate() emits streamEnd even when no turn was running, so the spy is cleared here and the
    // tests count from zero.
    Engine()
    {
        chat.setStore(&store);
        store.newChat(std::nullopt);
        chat.activate(store.selected());
        streamEnds.clear();
    }

    // Only the clock reading is stepped. runLater is replaced by the system's own, so jobs put off
    // for later run while a test waits on the real event loop, and find there the time the test
    // has set.
    MainLoopTiming timing()
    {
        MainLoopTiming stepped = clock.timing();
        stepped.runLater = MainLoopTiming::system().runLater;
        return stepped;
    }

    void send(const QString &text, ProviderWire wire = ProviderWire::openAI)
    {
        chat.setInput(text);
        chat.send(server.provider(wire));
    }

    // The reply stream of the running turn, once the turn has started.
    ChatStream *runningStream() const
    {
        // Streams that have ended are passed over, so the result is the one in use. It is null
        // until the turn has created its stream, which is why callers wait for it with QTRY_VERIFY
        // before they attach a recorder.
        for (ChatStream *stream : chat.findChildren<ChatStream *>()) {
            if (!stream->hasEnded())
                return stream;
        }
        return nullptr;
    }

    QUuid openID() const { return *chat.conversationID(); }

    // The conversation as the file holds it once the store's saves are written, read by a store
    // of its own.
    std::optional<Conversation> stored(const QUuid &id)
    {
        // Pending saves are flushed first, so that the second store reads the present state and
        // not an older file. An id the file does not hold gives nullopt, and callers that
        // dereference the result at once rely on finding it.
        store.flush();
        ConversationStore reread;
        for (const Conversation &conversation : reread.conversations()) {
            if (conversation.id == id)
                return conversation;
        }
        return std::nullopt;
    }

    // The "messages" the provider received in request `index`, as (role, content) pairs.
    QList<QPair<QString, QString>> sentMessages(qsizetype index) const
    {
        QList<QPair<QString, QString>> sent;
        for (const QJsonValue &message : server.requests().at(index).json().value("messages").toArray()) {
            const QJsonValue content = message["content"];
            sent.append(
                {message["role"].toString(), content.isString() ? content.toString() : content[0]["text"].toString()});
        }
        return sent;
    }
};

// Lines as the server writes them, each its own piece; the blank separators are left out so
// that every piece is one event.
QList<QByteArray> withoutBlankLines(QList<QByteArray> lines)
{
    // Removing the empty entries lets tests cut a reply by counting: for "Hel" and "lo" the first
    // three entries are the role chunk and the two deltas, so resize(3) ends the reply before its
    // finish chunk.
    lines.removeAll(QByteArray());
    return lines;
}

// Travels through the data table of failedTurns() as an int, because the enum is not declared as a
// meta type, and is cast back in the test.
enum class Answer { unauthorized, unused, droppedAfterText, endlessLineAfterText };

ServerReply serverReply(Answer answer)
{
    switch (answer) {
    case Answer::unauthorized:
        // The line breaks in this body test that the error shown to the user is joined into a
        // single line.
        return ServerReply::status(401, "{\n\"error\": \"bad key\"\n}\n");
    case Answer::unused:
        return ServerReply::sse({});
    case Answer::droppedAfterText:
        break;
    case Answer::endlessLineAfterText: {
        // Both deltas are complete events, then "data: " opens a line that gets no line break.
        // Each further piece adds 64 KiB to it, so 16 pieces bring the line past 1 MiB, the limit
        // named in the expected error.
        const QByteArray first = WireLines::openAIDelta("Hel") + "\n\n" + WireLines::openAIDelta("lo") + "\n\ndata: ";
        const QByteArray filler(64 * 1024, 'x');
        // The generator returns a value for every index, so this reply has no end of its own and
        // goes on until the client breaks it off.
        return ServerReply::generated(
                   [first, filler](qsizetype index) { return std::optional(index == 0 ? first : filler); })
            .withDelay(1);
    }
    }
    QList<QByteArray> lines = withoutBlankLines(WireLines::openAI({"Hel", "lo"}));
    lines.resize(3); // the role chunk and both deltas, then the connection drops
    // Paced: Qt 6.4 can take a close that arrives together with the last data for a normal end.
    return ServerReply::sse(lines).withDelay(100).thenDrop();
}

// Compares everything but the ids, which are fresh on each run.
void compareMessages(const ChatMessages &actual, const QList<QPair<ChatRole, QString>> &expected)
{
    // A QCOMPARE that fails in a helper leaves only the helper: the test is marked as failed but
    // its next lines still run. The sizes are compared first, which keeps the indexes below in
    // range.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].role, expected[i].first);
        QCOMPARE(actual[i].content, expected[i].second);
    }
}

} // namespace

// Every test creates its own Engine, so home, server and clock start afresh; a slot ending in
// _data supplies the rows for the test of the same name.
class TestChatViewModel : public QObject
{
    Q_OBJECT

private slots:
    void fullTurnEndToEnd_data();
    void fullTurnEndToEnd();
    void refusedSends_data();
    void refusedSends();
    void sendsTheConversationsSettings_data();
    void sendsTheConversationsSettings();
    void reasoningIsKeptApart_data();
    void reasoningIsKeptApart();
    void thinkingShowsItsSecondsUntilTheAnswer();
    void repliesKeepHowTheyEnded_data();
    void repliesKeepHowTheyEnded();
    void deltasAreBatched();
    void singleDeltaWaitsForTheInterval_data();
    void singleDeltaWaitsForTheInterval();
    void failedTurns_data();
    void failedTurns();
    void retryReplacesTheFailedAttempt();
    void failedAttemptsAreNotSentAgain();
    void stopKeepsWhatArrived_data();
    void stopKeepsWhatArrived();
    void switchingMidStreamStoresThePartialReply();
    void activationEndsEvenAnIdleTurn();
    void storeGoneWritesNothing();
    void eachReplyKeepsItsModelAndCost();
};

void TestChatViewModel::fullTurnEndToEnd_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<TokenUsage>("expectedUsage");

    // Both replies are scripted with 12, 30 and 42. The Anthropic row expects the total to stay
    // unset, as the chat keeps what the provider reported and does not add 12 and 30 itself.
    QTest::newRow("openAI: one report sets all three") << ProviderWire::openAI << TokenUsage {12, 30, 42};
    QTest::newRow("anthropic: input, then output, no total")
        << ProviderWire::anthropic << TokenUsage {12, 30, std::nullopt};
}

void TestChatViewModel::fullTurnEndToEnd()
{
    QFETCH(ProviderWire, wire);
    QFETCH(TokenUsage, expectedUsage);

    Engine e;
    e.server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"Hel", "lo", " there"}, {12, 30, 42})));
    QSignalSpy streaming(&e.chat, &ChatViewModel::isStreamingChanged);
    e.send(QStringLiteral("  Hi\n"), wire);

    // Until the first wait the event loop has not run, so these checks see the work send() does by
    // itself: it clears the input, trims the text to "Hi", adds both rows and hands the question
    // to the store.
    QVERIFY(e.chat.isStreaming());
    QCOMPARE(e.chat.input(), QString());
    compareMessages(e.chat.messages(), {{ChatRole::user, "Hi"}, {ChatRole::assistant, ""}});
    // The user message is stored before any reply arrives.
    compareMessages(e.stored(e.openID())->messages, {{ChatRole::user, "Hi"}});

    QTRY_VERIFY(!e.chat.isStreaming());
    QCOMPARE(streaming.size(), 2);
    QCOMPARE(e.streamEnds.size(), 1);
    QCOMPARE(e.chat.errorText(), QString());
    compareMessages(e.chat.messages(), {{ChatRole::user, "Hi"}, {ChatRole::assistant, "Hello there"}});
    QCOMPARE(e.chat.messages().last().usage, expectedUsage);

    const Conversation stored = *e.stored(e.openID());
    QCOMPARE(stored.messages, e.chat.messages());
    QCOMPARE(stored.title, QStringLiteral("Hi"));
    QCOMPARE(e.server.requests().size(), 1);
    QCOMPARE(e.sentMessages(0), (QList<QPair<QString, QString>> {{"user", "Hi"}}));
}

void TestChatViewModel::sendsTheConversationsSettings_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QJsonObject>("expected"); // keys of the request body

    QTest::newRow("openAI") << ProviderWire::openAI
                            << QJsonObject {{"temperature", 0.4},
                                            {"reasoning_effort", "low"},
                                            {"messages",
                                             QJsonArray {QJsonObject {{"role", "system"}, {"content", "Terse."}},
                                                         QJsonObject {{"role", "user"}, {"content", "Hi"}}}}};
    // The same settings take another shape here: the prompt is a key of its own instead of a
    // system message, and the token budget is sent instead of the effort. The max_tokens value
    // lies 1024 above the budget of 4000, which leaves room for the answer.
    QTest::newRow("anthropic") << ProviderWire::anthropic
                               << QJsonObject {
                                      {"system", "Terse."},
                                      {"max_tokens", 5024},
                                      {"thinking", QJsonObject {{"type", "enabled"}, {"budget_tokens", 4000}}},
                                      {"messages", QJsonArray {QJsonObject {{"role", "user"}, {"content", "Hi"}}}}};
}

// What the store holds for the open conversation when the turn starts goes out with it.
void TestChatViewModel::sendsTheConversationsSettings()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QJsonObject, expected);

    Engine e;
    // In order: temperature, two values left unset, reasoning effort and thinking budget. Effort
    // and budget are both filled in, and the wire decides which one goes out.
    e.store.setSettings(e.openID(), {QStringLiteral("Terse."), {0.4, {}, {}, QStringLiteral("low"), 4000}});
    e.server.setChatReply(
        wire,
        ServerReply::sse(wire == ProviderWire::openAI ? WireLines::openAI({"ok"}) : WireLines::anthropic({"ok"})));
    e.send(QStringLiteral("Hi"), wire);
    QTRY_VERIFY_WITH_TIMEOUT(e.streamEnds.size() == 1, 20000);
    QCOMPARE(e.server.requests().size(), 1);
    const QJsonObject body = e.server.requests().first().json();
    // Compares only the keys named in the table; the body may hold others, which is why the
    // missing temperature needs its own check below.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(body.value(it.key()), it.value());
    // Beside thinking the Anthropic wire is sent no temperature, which it would refuse.
    QCOMPARE(body.contains("temperature"), wire == ProviderWire::openAI);
    QCOMPARE(e.chat.messages().last().content, QStringLiteral("ok"));
}

void TestChatViewModel::reasoningIsKeptApart_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<std::optional<qint64>>("reasoningTokens");
    QTest::newRow("reasoning_content") << "deepseek-reasoner" << ProviderWire::openAI << std::optional<qint64>(198);
    // An empty optional means that no count of reasoning tokens is expected from this recording;
    // the reply must then leave it unset and not report zero.
    QTest::newRow("thinking parts") << "mistral-magistral" << ProviderWire::openAI << std::optional<qint64>();
    QTest::newRow("thinking block with signature")
        << "anthropic-thinking" << ProviderWire::anthropic << std::optional<qint64>();
}

// A recorded reasoning reply through the whole turn: the reasoning, its signature and the answer
// each in their place, in the window's messages and in the file.
void TestChatViewModel::reasoningIsKeptApart()
{
    QFETCH(QString, fixture);
    QFETCH(ProviderWire, wire);
    QFETCH(std::optional<qint64>, reasoningTokens);

    Engine e;
    e.server.setChatReply(wire,
                          ServerReply::fixture(QStringLiteral(ORVANE_FIXTURES_DIR "/") + fixture + ".sse").perLine());
    // The reply thinks until its answer starts, never while the answer shows.
    bool thought = false;
    bool thinkingBesideAnswer = false;
    // Connected before send(), so the first change is seen too. Both flags keep a true once set:
    // one sighting of thinking without an answer is enough to pass, and one of thinking beside an
    // answer is enough to fail.
    connect(e.chat.messageModel(), &QAbstractItemModel::dataChanged, &e.chat, [&](const QModelIndex &from) {
        const bool thinking = from.data(MessageListModel::ThinkingRole).toBool();
        const bool answered = !from.data(MessageListModel::ContentRole).toString().isEmpty();
        thought = thought || (thinking && !answered);
        thinkingBesideAnswer = thinkingBesideAnswer || (thinking && answered);
    });
    e.send(QStringLiteral("Hi"), wire);
    QTRY_VERIFY_WITH_TIMEOUT(e.streamEnds.size() == 1, 20000);
    QVERIFY(thought);
    QVERIFY(!thinkingBesideAnswer);

    QFile file(QStringLiteral(ORVANE_FIXTURES_DIR "/expected.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object().value(fixture).toObject();
    const ChatMessage reply = e.chat.messages().last();
    QCOMPARE(reply.content, expected.value("text").toString());
    QCOMPARE(reply.reasoning, expected.value(wire == ProviderWire::openAI ? "reasoning" : "thinking").toString());
    // Only the Anthropic recording carries a signature for its thinking, so the field must be
    // empty on the other wire.
    QCOMPARE(reply.thinkingSignature.isEmpty(), wire == ProviderWire::openAI);
    QCOMPARE(reply.usage->reasoningTokens, reasoningTokens);
    // The stepped clock stood still: the shortest time shown.
    QCOMPARE(reply.thinkingSeconds, std::optional<qint64>(1));
    QCOMPARE(reply.ending, std::nullopt);
    const QModelIndex row = e.chat.messageModel()->index(1);
    QCOMPARE(row.data(MessageListModel::ThinkingRole).toBool(), false);
    QCOMPARE(row.data(MessageListModel::ThinkingLabelRole).toString(), QStringLiteral("Thought for 1 s"));
    QCOMPARE(row.data(MessageListModel::ContentRole).toString(), reply.content);
    QCOMPARE(e.stored(e.openID())->messages.last(), reply);
}

void TestChatViewModel::thinkingShowsItsSecondsUntilTheAnswer()
{
    Engine e;
    const QByteArray reasoning
        = R"(data: {"choices":[{"index":0,"delta":{"content":null,"reasoning_content":"Weighing it."}}]})";
    // The reply sends one piece of reasoning and then stays open, so it goes on thinking until
    // stop() and its text stays empty.
    e.server.setChatReply(ProviderWire::openAI, ServerReply::sse({reasoning, ""}).thenHang());
    e.send(QStringLiteral("Hi"));
    // Nothing arrives before the event loop runs: the first reasoning then shows at once.
    e.clock.advance(ChatViewModel::flushInterval);
    const QModelIndex row = e.chat.messageModel()->index(1);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(MessageListModel::ReasoningRole).toString(), QStringLiteral("Weighing it."),
                              20000);
    QVERIFY(row.data(MessageListModel::ThinkingRole).toBool());
    QCOMPARE(row.data(MessageListModel::ThinkingLabelRole).toString(), QStringLiteral("Thinking…"));
    QCOMPARE(row.data(MessageListModel::ContentRole).toString(), QString());

    // The seconds move on once a second, as the clock does.
    e.clock.advance(3s);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(MessageListModel::ThinkingLabelRole).toString(), QStringLiteral("Thinking… 3 s"),
                              20000);

    // Three seconds and one more make 4, and stop() fixes that number: the label changes from
    // counting to its final form at once, without waiting for the event loop.
    e.clock.advance(1s);
    e.chat.stop();
    QCOMPARE(row.data(MessageListModel::ThinkingRole).toBool(), false);
    QCOMPARE(row.data(MessageListModel::ThinkingLabelRole).toString(), QStringLiteral("Thought for 4 s"));
    QCOMPARE(row.data(MessageListModel::EndingTextRole).toString(), QStringLiteral("Stopped"));
    const ChatMessage stored = e.stored(e.openID())->messages.last();
    QCOMPARE(stored.reasoning, QStringLiteral("Weighing it."));
    QCOMPARE(stored.thinkingSeconds, std::optional<qint64>(4));
    QCOMPARE(stored.ending, std::optional(ReplyEnding::stopped));
}

void TestChatViewModel::repliesKeepHowTheyEnded_data()
{
    QTest::addColumn<ServerReply>("reply");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("content");
    QTest::addColumn<std::optional<ReplyEnding>>("ending");
    QTest::addColumn<QString>("endingText");

    QList<QByteArray> unterminated = withoutBlankLines(WireLines::openAI({"Hel", "lo"}));
    unterminated.resize(3); // no finish chunk, no [DONE]
    QList<QByteArray> finishedWithoutDone = withoutBlankLines(WireLines::openAI({"Hel", "lo"}));
    finishedWithoutDone.removeLast(); // the finish_reason is the end marker too

    QTest::newRow("normal") << ServerReply::sse(WireLines::openAI({"Hello"})) << false << "Hello"
                            << std::optional<ReplyEnding>() << "";
    QTest::newRow("finish reason without [DONE]")
        << ServerReply::sse(finishedWithoutDone) << false << "Hello" << std::optional<ReplyEnding>() << "";
    // Here the body ends properly as far as HTTP goes, but without a finish reason. It must be
    // treated like the dropped connection below, since the text may be cut off in the middle.
    QTest::newRow("body ends without its marker")
        << ServerReply::sse(unterminated) << false << "Hello" << std::optional(ReplyEnding::interrupted)
        << "Connection lost — the reply may be incomplete";
    QTest::newRow("connection dropped") << serverReply(Answer::droppedAfterText) << false << "Hello"
                                        << std::optional(ReplyEnding::interrupted)
                                        << "Connection lost — the reply may be incomplete";
    // The error comes as an event inside a stream that began well, so the text is kept and the
    // mark says failed, not interrupted.
    QTest::newRow("error event after text")
        << ServerReply::sse({WireLines::openAIDelta("Hello"), "", R"(data: {"error":{"message":"Overloaded"}})", ""})
        << false << "Hello" << std::optional(ReplyEnding::failed) << "Ended by an error — the reply may be incomplete";
    QTest::newRow("stopped") << ServerReply::sse({WireLines::openAIDelta("Hello"), ""}).thenHang() << true << "Hello"
                             << std::optional(ReplyEnding::stopped) << "Stopped";
}

// The mark is shown under the reply and kept with it; the text that came is kept either way.
void TestChatViewModel::repliesKeepHowTheyEnded()
{
    QFETCH(ServerReply, reply);
    QFETCH(bool, stop);
    QFETCH(QString, content);
    QFETCH(std::optional<ReplyEnding>, ending);
    QFETCH(QString, endingText);

    Engine e;
    e.server.setChatReply(ProviderWire::openAI, reply);
    e.send(QStringLiteral("Hi"));
    // The recorder shows when the text has reached the client; stopping earlier could leave the
    // reply empty and miss the case. As the clock stands still, the text is still waiting for its
    // interval, and stop() adds it.
    if (stop) {
        QTRY_VERIFY_WITH_TIMEOUT(e.runningStream(), 20000);
        StreamRecorder recorder(e.runningStream());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.text(), content, 20000);
        e.chat.stop();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!e.chat.isStreaming() && !e.streamEnds.isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(e.chat.messages().last().ending, ending, 20000);
    QCOMPARE(e.chat.messages().last().content, content);
    QCOMPARE(e.chat.messageModel()->index(1).data(MessageListModel::EndingTextRole).toString(), endingText);
    QCOMPARE(e.stored(e.openID())->messages.last().ending, ending);
}

void TestChatViewModel::refusedSends_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("withProvider");
    QTest::addColumn<bool>("withConversation");
    QTest::addColumn<QString>("errorText");

    // Blank covers Unicode white space too: U+2003 is an em space.
    QTest::newRow("blank input") << " \n\t \u2003" << true << true << "";
    QTest::newRow("no provider") << "Hi" << false << true << "Pick a provider first (Settings Ctrl+,).";
    QTest::newRow("no conversation open") << "Hi" << true << false << "";
}

void TestChatViewModel::refusedSends()
{
    QFETCH(QString, input);
    QFETCH(bool, withProvider);
    QFETCH(bool, withConversation);
    QFETCH(QString, errorText);

    Engine e;
    if (!withConversation)
        e.chat.activate(std::nullopt);
    // The chat made by the Engine may still wait to be saved. Flushing now puts it into the
    // snapshot; otherwise the flush further down could change the file and the comparison would
    // fail although nothing was sent.
    e.store.flush();
    const QByteArray fileBefore = [] {
        QFile file(ConversationStore::defaultFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    e.chat.setInput(input);
    e.chat.send(withProvider ? std::optional(e.server.provider(ProviderWire::openAI)) : std::nullopt);

    QCOMPARE(e.chat.errorText(), errorText);
    QCOMPARE(e.chat.input(), input);
    QVERIFY(!e.chat.isStreaming());
    QCOMPARE(e.chat.messageModel()->count(), 0);
    e.store.flush();
    QFile file(ConversationStore::defaultFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fileBefore);
    // Gives a request sent by mistake 20 ms of event loop to reach the server before the list is
    // checked.
    QTest::qWait(20);
    QVERIFY(e.server.requests().isEmpty());

    if (!withProvider) {
        // The next turn that starts clears the error.
        e.server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"ok"})));
        e.send(QStringLiteral("Hi"));
        QCOMPARE(e.chat.errorText(), QString());
        QTRY_VERIFY(!e.chat.isStreaming());
    }
}

void TestChatViewModel::deltasAreBatched()
{
    Engine e;
    QStringList deltas;
    for (int i = 0; i < 40; ++i)
        deltas << QStringLiteral("d%1 ").arg(i);
    // Without the blank lines each written piece is one event, so 10 ms pass for each delta and
    // the 40 deltas span about 400 ms of engine time.
    e.server.setChatReply(ProviderWire::openAI,
                          ServerReply::sse(withoutBlankLines(WireLines::openAI(deltas))).withDelay(10));
    // Each piece the server writes is 10 ms later on the engine's clock.
    connect(&e.server, &ProviderServer::pieceWritten, &e.server, [&e] { e.clock.advance(10ms); });

    QList<QPair<MainLoopTiming::TimePoint, QString>> changes;
    connect(e.chat.messageModel(), &QAbstractItemModel::dataChanged, &e.chat, [&](const QModelIndex &from) {
        QCOMPARE(from.row(), 1);
        changes.append({e.clock.now(), from.data(MessageListModel::ContentRole).toString()});
    });
    // Adding text must go through dataChanged; a model reset would make a view rebuild all its
    // rows for every addition.
    QSignalSpy resets(e.chat.messageModel(), &QAbstractItemModel::modelReset);
    e.send(QStringLiteral("count"));
    QTRY_VERIFY_WITH_TIMEOUT(!e.chat.isStreaming(), 10000);

    QCOMPARE(e.chat.messages().last().content, deltas.join(QString()));
    QCOMPARE(changes.last().second, deltas.join(QString()));
    QCOMPARE(resets.size(), 0);
    // Text reached the reply while the stream ran, not only at its end ...
    QVERIFY2(changes.size() >= 4, qPrintable(QString::number(changes.size())));
    // The upper bound is 40 / 4 + 1 = 11 changes. With an interval of 50 ms, five deltas of 10 ms
    // share one addition, so about eight are expected along the way.
    QVERIFY2(changes.size() <= deltas.size() / 4 + 1, qPrintable(QString::number(changes.size())));
    // ... and never sooner than the interval after the previous addition (the last one is the
    // end of the turn, which adds whatever waits).
    for (qsizetype i = 1; i + 1 < changes.size(); ++i) {
        QVERIFY(changes[i].first - changes[i - 1].first >= ChatViewModel::flushInterval);
        QVERIFY(changes[i].second.startsWith(changes[i - 1].second));
    }
}

void TestChatViewModel::singleDeltaWaitsForTheInterval_data()
{
    QTest::addColumn<int>("sinceSendMs");
    QTest::addColumn<bool>("shownAtOnce");

    // The interval counts from the send as well, so a first delta is held back at 49 ms and shown
    // at 50 ms: the limit itself is included.
    QTest::newRow("49 ms after the send: waits for the end") << 49 << false;
    QTest::newRow("50 ms after the send: at once") << 50 << true;
}

void TestChatViewModel::singleDeltaWaitsForTheInterval()
{
    QFETCH(int, sinceSendMs);
    QFETCH(bool, shownAtOnce);

    Engine e;
    // The stream hangs after its only delta, so no end of the turn can bring out the waiting text.
    e.server.setChatReply(ProviderWire::openAI, ServerReply::sse({WireLines::openAIDelta("one"), ""}).thenHang());
    e.send(QStringLiteral("Hi"));
    // The clock moves before the event loop runs, so the delta arrives at exactly this time on the
    // engine's clock.
    e.clock.advance(std::chrono::milliseconds(sinceSendMs));
    QTRY_VERIFY(e.runningStream());
    StreamRecorder recorder(e.runningStream());
    QTRY_COMPARE(recorder.text(), QStringLiteral("one"));

    // The recorder has already seen the text, so an empty reply means held back and not late.
    // stop() then adds what was waiting.
    QCOMPARE(e.chat.messages().last().content, shownAtOnce ? QStringLiteral("one") : QString());
    e.chat.stop();
    QCOMPARE(e.chat.messages().last().content, QStringLiteral("one"));
}

void TestChatViewModel::failedTurns_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<QString>("keptReply"); // empty: the reply is removed
    QTest::addColumn<QString>("errorStart");

    QTest::newRow("HTTP 401 before any text") << int(Answer::unauthorized) << "test-key"
                                              << ""
                                              << "Provider returned HTTP 401: {\"error\": \"bad key\"}";
    QTest::newRow("missing API key") << int(Answer::unused) << ""
                                     << ""
                                     << "No API key set for this provider. Open Settings and paste your key.";
    // An empty errorStart matches every text, so for this row the test checks only that some error
    // is shown.
    QTest::newRow("connection dropped after some text") << int(Answer::droppedAfterText) << "test-key"
                                                        << "Hello"
                                                        << "";
    QTest::newRow("a line that never ends after some text") << int(Answer::endlessLineAfterText) << "test-key"
                                                            << "Hello"
                                                            << "The provider sent a line over 1 MiB.";
    // A line break inside a header value would begin a new header, so the turn must end with an
    // error before the key is put into a request.
    QTest::newRow("API key with a line break")
        << int(Answer::unused) << "test-key\r\nX-Injected: 1"
        << ""
        << "The API key contains characters that cannot be sent. Open Settings and paste your key again.";
}

void TestChatViewModel::failedTurns()
{
    QFETCH(int, answer);
    QFETCH(QString, apiKey);
    QFETCH(QString, keptReply);
    QFETCH(QString, errorStart);

    Engine e;
    e.server.setChatReply(ProviderWire::openAI, serverReply(Answer(answer)));
    e.chat.setInput(QStringLiteral("Hi"));
    e.chat.send(e.server.provider(ProviderWire::openAI, apiKey));
    QTRY_VERIFY(!e.chat.isStreaming());

    QVERIFY(!e.chat.errorText().isEmpty());
    QVERIFY2(e.chat.errorText().startsWith(errorStart), qPrintable(e.chat.errorText()));
    QCOMPARE(e.streamEnds.size(), 1);
    // The question stays in every case, while the reply's row stays only if some text arrived; the
    // file must match.
    QList<QPair<ChatRole, QString>> expected {{ChatRole::user, "Hi"}};
    if (!keptReply.isEmpty())
        expected.append({ChatRole::assistant, keptReply});
    compareMessages(e.chat.messages(), expected);
    compareMessages(e.stored(e.openID())->messages, expected);
    // A message left without a reply can be sent again; a partial reply is an answer.
    QCOMPARE(e.chat.canRetry(), keptReply.isEmpty());
}

// Retry sends the failed message again in place of the attempt; the error's whole body stays
// available while it lasts.
void TestChatViewModel::retryReplacesTheFailedAttempt()
{
    Engine e;
    const QByteArray body = R"({"error":{"message":"Rate limited","type":"requests"}})";
    // The short error text picks the message out of the JSON body, while errorDetails() keeps the
    // body whole.
    e.server.setChatReply(ProviderWire::openAI, ServerReply::status(429, body));
    e.send(QStringLiteral("Hi"));
    QTRY_VERIFY(!e.chat.isStreaming());
    QCOMPARE(e.chat.errorText(), QStringLiteral("Provider returned HTTP 429: Rate limited"));
    QCOMPARE(e.chat.errorDetails(), QString::fromUtf8(body));
    QVERIFY(e.chat.canRetry());

    e.server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hello"})));
    QSignalSpy retryChanges(&e.chat, &ChatViewModel::canRetryChanged);
    e.chat.retry(e.server.provider(ProviderWire::openAI));
    QVERIFY(!e.chat.canRetry());
    QCOMPARE(e.chat.errorText(), QString());
    QCOMPARE(e.chat.errorDetails(), QString());
    QTRY_VERIFY(!e.chat.isStreaming());

    // The question appears once: the retry takes the place of the failed attempt and does not add
    // a second "Hi".
    const QList<QPair<ChatRole, QString>> expected {{ChatRole::user, "Hi"}, {ChatRole::assistant, "Hello"}};
    compareMessages(e.chat.messages(), expected);
    compareMessages(e.stored(e.openID())->messages, expected);
    QCOMPARE(e.server.requests().size(), 2);
    QCOMPARE(e.sentMessages(1), (QList<QPair<QString, QString>> {{"user", "Hi"}}));
    QVERIFY(!e.chat.canRetry());
    QVERIFY(!retryChanges.isEmpty());

    // Nothing to retry after a success.
    e.chat.retry(e.server.provider(ProviderWire::openAI));
    QCOMPARE(e.server.requests().size(), 2);
}

// Attempts that failed stay in the transcript but are not sent with the next message, so the
// provider never gets user messages back to back that only failures put there.
void TestChatViewModel::failedAttemptsAreNotSentAgain()
{
    Engine e;
    e.server.setChatReply(ProviderWire::openAI, ServerReply::status(500, "down"));
    // The scripted 500 serves both sends. Each leaves its question in the transcript without a
    // reply, so two unanswered user messages stand there before the third.
    for (const QString &text : {QStringLiteral("one"), QStringLiteral("two")}) {
        e.send(text);
        QTRY_VERIFY(!e.chat.isStreaming());
        QVERIFY(e.chat.canRetry());
    }
    e.server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hello"})));
    e.send(QStringLiteral("three"));
    QVERIFY(!e.chat.canRetry());
    QTRY_VERIFY(!e.chat.isStreaming());

    // Request 2 is the third send and holds only its own question, although the transcript below
    // has all three.
    QCOMPARE(e.sentMessages(2), (QList<QPair<QString, QString>> {{"user", "three"}}));
    compareMessages(
        e.chat.messages(),
        {{ChatRole::user, "one"}, {ChatRole::user, "two"}, {ChatRole::user, "three"}, {ChatRole::assistant, "Hello"}});
    QCOMPARE(e.chat.errorDetails(), QString());
}

void TestChatViewModel::stopKeepsWhatArrived_data()
{
    QTest::addColumn<QStringList>("deltasBeforeStop");

    QTest::newRow("before any text") << QStringList();
    QTest::newRow("after some text") << QStringList {"Hel", "lo"};
}

void TestChatViewModel::stopKeepsWhatArrived()
{
    QFETCH(QStringList, deltasBeforeStop);
    const QString text = deltasBeforeStop.join(QString());

    Engine e;
    QList<QByteArray> lines;
    for (const QString &delta : deltasBeforeStop)
        lines << WireLines::openAIDelta(delta) << "";
    e.server.setChatReply(ProviderWire::openAI, ServerReply::sse(lines).thenHang());
    e.send(QStringLiteral("Hi"));
    QTRY_VERIFY(e.runningStream());
    StreamRecorder recorder(e.runningStream());
    QTRY_COMPARE(recorder.text(), text);
    // With no deltas the recorder's text matches at once, so the wait for the request ensures that
    // the server has been reached before the stop.
    QTRY_COMPARE(e.server.requests().size(), 1);

    // A send while the reply streams is ignored.
    e.send(QStringLiteral("Ignored"));
    QCOMPARE(e.chat.input(), QStringLiteral("Ignored"));
    QCOMPARE(e.chat.messages().size(), 2);

    e.chat.stop();
    QVERIFY(!e.chat.isStreaming());
    // One streamEnd comes from the stop and one from the end of the stopped turn.
    QCOMPARE(e.streamEnds.size(), 2);
    // Unlike after a failure, an empty reply keeps its row when the user stopped it, on screen and
    // in the file.
    const QList<QPair<ChatRole, QString>> expected {{ChatRole::user, "Hi"}, {ChatRole::assistant, text}};
    compareMessages(e.chat.messages(), expected);
    compareMessages(e.stored(e.openID())->messages, expected);
    // Cancelling reaches the connection.
    QTRY_COMPARE(e.server.openConnections(), 0);

    // The next turn sends the history without the reply that stayed empty.
    e.server.setChatReply(ProviderWire::anthropic, ServerReply::sse(WireLines::anthropic({"fine"})));
    // Replaces the "Ignored" text left in the input, and uses the other wire, so the history must
    // not depend on the wire that made it.
    e.send(QStringLiteral("Again"), ProviderWire::anthropic);
    QTRY_VERIFY(!e.chat.isStreaming());
    QCOMPARE(e.chat.errorText(), QString());
    QList<QPair<QString, QString>> sent {{"user", "Hi"}};
    if (!text.isEmpty())
        sent.append({QStringLiteral("assistant"), text});
    sent.append({QStringLiteral("user"), QStringLiteral("Again")});
    QCOMPARE(e.sentMessages(1), sent);
    QCOMPARE(e.chat.messages().size(), 4);
}

void TestChatViewModel::switchingMidStreamStoresThePartialReply()
{
    Engine e;
    const QUuid streamingID = e.openID();
    // newChat() selects the new conversation in the store, but the chat goes on showing the first
    // one until activate() is called. The turn below therefore belongs to streamingID.
    const Conversation other = e.store.newChat(std::nullopt);
    const QUuid otherID = other.id;
    e.store.updateMessages(otherID, {ChatMessage::make(ChatRole::user, QStringLiteral("Earlier"))});
    const Conversation otherBefore = *e.store.selected();

    QList<QByteArray> lines = WireLines::anthropic({"Hel", "lo"}, {12, 30, std::nullopt});
    lines.resize(lines.indexOf("event: content_block_stop")); // usage and text, then silence
    e.server.setChatReply(ProviderWire::anthropic, ServerReply::sse(lines).thenHang());
    e.send(QStringLiteral("Hi"), ProviderWire::anthropic);
    QTRY_VERIFY(e.runningStream());
    StreamRecorder recorder(e.runningStream());
    QTRY_COMPARE(recorder.text(), QStringLiteral("Hello"));
    e.streamEnds.clear();

    e.chat.activate(otherBefore);

    QVERIFY(!e.chat.isStreaming());
    QCOMPARE(e.chat.conversationID(), otherID);
    QCOMPARE(e.chat.messages(), otherBefore.messages);
    QCOMPARE(e.streamEnds.size(), 2); // the stop, then the stopped turn's end
    const Conversation stopped = *e.stored(streamingID);
    compareMessages(stopped.messages, {{ChatRole::user, "Hi"}, {ChatRole::assistant, "Hello"}});
    // Only the input count had arrived when the stream was left; the output count of 30 was still
    // to come, so it stays unset.
    QCOMPARE(stopped.messages.last().usage, (TokenUsage {12, std::nullopt, std::nullopt}));
    // Leaving the conversation stopped the reply, and it says so.
    QCOMPARE(stopped.messages.last().ending, std::optional(ReplyEnding::stopped));
    QCOMPARE(*e.stored(otherID), otherBefore);
    QTRY_COMPARE(e.server.openConnections(), 0);
    // Leaves time for late data of the stopped stream, which must not turn up in the conversation
    // now open.
    QTest::qWait(20);
    QCOMPARE(e.chat.messages(), otherBefore.messages);
}

void TestChatViewModel::activationEndsEvenAnIdleTurn()
{
    Engine e;
    // The error need not come from a turn: activating a conversation clears this one too.
    e.chat.setErrorText(QStringLiteral("Export failed: disk full"));
    e.chat.activate(e.store.selected());
    QCOMPARE(e.streamEnds.size(), 1);
    QCOMPARE(e.chat.errorText(), QString());
    e.chat.activateSelected();
    QCOMPARE(e.streamEnds.size(), 2);
    e.chat.activate(std::nullopt);
    QCOMPARE(e.chat.conversationID(), std::nullopt);
    QCOMPARE(e.chat.messageModel()->count(), 0);
}

void TestChatViewModel::storeGoneWritesNothing()
{
    auto e = std::make_unique<Engine>();
    // The engine's own store is replaced by one that goes away mid-turn.
    e->store.flush();
    auto store = std::make_unique<ConversationStore>();
    e->chat.setStore(store.get());
    e->server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hel", "lo"})).withDelay(20));
    e->send(QStringLiteral("Hi"));
    const QUuid id = e->openID();
    QTRY_VERIFY(e->runningStream());
    // The delay between pieces keeps the reply running at this point. The chat notices that the
    // store is gone, so the rest of the turn must do without it.
    store.reset();
    QCOMPARE(e->chat.store(), nullptr);

    // The snapshot is taken after the store has gone, so it includes anything written up to then.
    // The file is closed and opened again later to read what is on disk after the turn.
    QFile file(ConversationStore::defaultFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QTRY_VERIFY(!e->chat.isStreaming());
    compareMessages(e->chat.messages(), {{ChatRole::user, "Hi"}, {ChatRole::assistant, "Hello"}});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    compareMessages(e->stored(id)->messages, {{ChatRole::user, "Hi"}});
}

// A model changed between turns shows per reply, and a local server without a key answers.
void TestChatViewModel::eachReplyKeepsItsModelAndCost()
{
    Engine e;
    e.server.setChatReply(ProviderWire::openAI,
                          ServerReply::sse(WireLines::openAI({"Hi"}, {1'000'000, 2'000'000, 3'000'000})));
    // Prices are per million tokens, input then output. The reply of 1 million input and 2 million
    // output tokens costs 1 × 1 + 2 × 2 = 5 dollars; "small" has no price, so its label stays
    // empty.
    e.chat.messageModel()->setPrices({{QStringLiteral("big"), {1, 2}}});
    // The key is empty as in the failing case of failedTurns(), but noKey marks the provider as
    // one that needs none, so the send goes through.
    Provider provider = e.server.provider(ProviderWire::openAI, QString());
    provider.noKey = true;
    for (const QString &model : {QStringLiteral("big"), QStringLiteral("small")}) {
        provider.model = model;
        e.chat.setInput(QStringLiteral("question"));
        e.chat.send(provider);
        QTRY_VERIFY(!e.chat.isStreaming());
        QCOMPARE(e.chat.errorText(), QString());
    }
    const MessageListModel *rows = e.chat.messageModel();
    const auto cell = [&](int row, int role) { return rows->index(row).data(role).toString(); };
    QCOMPARE(cell(1, MessageListModel::ModelRole), QStringLiteral("big"));
    QCOMPARE(cell(1, MessageListModel::CostLabelRole), QStringLiteral("≈ $5.00"));
    QCOMPARE(cell(3, MessageListModel::ModelRole), QStringLiteral("small"));
    QCOMPARE(cell(3, MessageListModel::CostLabelRole), QString());
    QCOMPARE(cell(0, MessageListModel::ModelRole), QString());
    const Conversation stored = *e.stored(e.openID());
    QCOMPARE(stored.messages.at(1).model, QStringLiteral("big"));
    QCOMPARE(stored.messages.at(3).model, QStringLiteral("small"));
    // Without a key the header must be left out altogether, not sent with an empty value.
    for (const RecordedRequest &request : e.server.requests())
        QVERIFY(!request.hasHeader("Authorization"));
}

QTEST_GUILESS_MAIN(TestChatViewModel)
#include "tst_chatviewmodel.moc"
