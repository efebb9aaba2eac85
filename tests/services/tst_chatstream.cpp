/*
 * Runs whole chat streams against a scripted HTTP server in the same process and checks what the
 * caller sees and what the server received. A test sets the reply, starts a stream, attaches a
 * StreamRecorder that collects events and the end, and then lets a QTRY macro run the event loop
 * until the stream has ended. Server and client share one thread, so nothing moves until that loop
 * runs. This is why a recorder attached right after start misses nothing. Many tests also wait for
 * the server's open connections to drop to zero, which shows that the client has let go.
 */
#include "apikeycases.h"
#include "providerserver.h"
#include "services/chatservice.h"
#include "services/replylimits.h"
#include "streamrecorder.h"
#include "wirelines.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

// Needed before ProviderWire can be a column type in the test tables.
Q_DECLARE_METATYPE(ProviderWire)

namespace {

// Generous, so a loaded machine does not fail a test; nothing here measures time.
constexpr int waitMs = 20000;

// One system and one user message, so that the two wires differ visibly: openAI sends both in its
// list, anthropic moves the first into its own key.
const ChatMessages turn {ChatMessage::make(ChatRole::system, "Be brief."), ChatMessage::make(ChatRole::user, "Hi")};

// A loopback port with nothing listening on it.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number is read before the probe is destroyed on
    // return, which closes the port again, so a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Shared by the tests that must hold for both wires.
void addWireRows()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::newRow("openAI") << ProviderWire::openAI;
    QTest::newRow("anthropic") << ProviderWire::anthropic;
}

// Gives the event's line without the blank line that ends an event. Callers add that themselves,
// as "" in a list of lines or as "\n\n" in raw bytes.
QByteArray deltaLine(ProviderWire wire, const QString &text)
{
    return wire == ProviderWire::openAI ? WireLines::openAIDelta(text) : WireLines::anthropicDelta(text);
}

} // namespace

class TestChatStream : public QObject
{
    Q_OBJECT
private slots:
    void tlsBackendLoads();
    void streamsOneTurn_data() { addWireRows(); }
    void streamsOneTurn();
    void deliversEventsAsLinesArrive_data() { addWireRows(); }
    void deliversEventsAsLinesArrive();
    void stopsReadingAtTheEndOfTheReply_data() { addWireRows(); }
    void stopsReadingAtTheEndOfTheReply();
    void bodyEndWithoutEndLineIsNormal();
    void failsBeforeSending_data();
    void failsBeforeSending();
    void errorStatusJoinsBodyLines_data();
    void errorStatusJoinsBodyLines();
    void errorBodyIsCut_data();
    void errorBodyIsCut();
    void cancelWhileErrorBodyNeverEnds_data();
    void cancelWhileErrorBodyNeverEnds();
    void refusedConnection();
    void droppedConnectionKeepsText_data() { addWireRows(); }
    void droppedConnectionKeepsText();
    void cancelMidStream_data() { addWireRows(); }
    void cancelMidStream();
    void ownerMayDeleteTheStreamFromItsSlot();
    void redirects_data();
    void redirects();
    void apiKeys_data();
    void apiKeys();
    void replyTextIsBounded_data();
    void replyTextIsBounded();
    void endlessLineIsBounded_data() { addWireRows(); }
    void endlessLineIsBounded();
    void undecodableBodyIsAnError_data() { addWireRows(); }
    void undecodableBodyIsAnError();

private:
    // The ChatService is a temporary that is gone when this returns, so a stream must be able to
    // go on without it. The network manager is a member and lasts as long as the test object.
    ChatStream *start(const Provider &provider, const ChatMessages &messages = turn)
    {
        return ChatService(&m_network).stream(provider, messages, this);
    }

    QNetworkAccessManager m_network;
};

void TestChatStream::tlsBackendLoads()
{
    // Qt loads its TLS backend as a plugin at run time, so a program can compile and link well and
    // still be unable to open an HTTPS connection.
    QVERIFY2(QSslSocket::supportsSsl(), "no TLS backend: HTTPS providers would fail");
    QVERIFY(!QSslSocket::activeBackend().isEmpty());
}

void TestChatStream::streamsOneTurn()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    // The pieces differ in their edges: "lo " ends in a space that must survive, and "wörld" has a
    // letter of two UTF-8 bytes.
    server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"Hel", "lo ", "wörld"}, {12, 7, 19})));

    StreamRecorder recorder(start(server.provider(wire, "sk-test")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);

    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    QCOMPARE(recorder.text(), QString::fromUtf8("Hello wörld"));
    // The openAI wire reports all three counts in one event. The anthropic wire reports 12 and 7
    // in two separate events, each with the other counts absent, and the total of 19 does not
    // appear.
    const QList<TokenUsage> usage = wire == ProviderWire::openAI ? QList<TokenUsage> {{12, 7, 19}}
                                                                 : QList<TokenUsage> {{12, {}, {}}, {{}, 7, {}}};
    QCOMPARE(recorder.usages(), usage);

    // Exactly one request: a repeated one would go unnoticed in the recorded text.
    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.target, ProviderServer::chatPath(wire).toUtf8());
    QCOMPARE(request.header("Content-Type"), "application/json");
    if (wire == ProviderWire::openAI) {
        QCOMPARE(request.header("Authorization"), "Bearer sk-test");
        // Both messages of the turn are in the list here. In the other branch the system message
        // is found under its own key.
        QCOMPARE(request.json().value("messages").toArray().size(), 2);
    } else {
        QCOMPARE(request.header("x-api-key"), "sk-test");
        QCOMPARE(request.header("anthropic-version"), "2023-06-01");
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.json().value("system").toString(), "Be brief.");
    }
    QCOMPARE(request.json().value("model").toString(), "test-model");
}

// The first text is delivered while the server still holds back the rest of the reply.
void TestChatStream::deliversEventsAsLinesArrive()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    const QList<QByteArray> lines = WireLines::reply(wire, {"one", "two", "three"});
    // The pause between lines is what makes early delivery visible. Without it the whole reply
    // could arrive before the client reads anything.
    server.setChatReply(wire, ServerReply::sse(lines).withDelay(30));
    qsizetype written = 0;
    // The index counts from zero, so index + 1 is the number of lines written so far.
    connect(&server, &ProviderServer::pieceWritten, this, [&](qsizetype index) { written = index + 1; });

    ChatStream *stream = start(server.provider(wire));
    QList<qsizetype> writtenAtEvent;
    // Notes for each delta how far the server had got. Connected before the event loop runs, so
    // the first delta is counted too.
    connect(stream, &ChatStream::eventReceived, this, [&](const ChatEvent &event) {
        if (event.kind == ChatEvent::Kind::delta)
            writtenAtEvent.append(written);
    });
    StreamRecorder recorder(stream);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);

    QCOMPARE(recorder.text(), "onetwothree");
    QCOMPARE(writtenAtEvent.size(), 3);
    // Fewer than half of the lines were out when the first text arrived, so it cannot have waited
    // for the end of the body.
    QVERIFY2(writtenAtEvent.first() < lines.size() / 2, "the first delta waited for the body");
    // The counts must rise strictly: at least one more line was written between two deltas, which
    // rules out delivery in one batch.
    QVERIFY(writtenAtEvent.at(0) < writtenAtEvent.at(1) && writtenAtEvent.at(1) < writtenAtEvent.at(2));
}

void TestChatStream::stopsReadingAtTheEndOfTheReply()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    // Behind the regular end of the reply comes one more delta, and then the server keeps the
    // connection open. The stream must therefore finish on the end line itself and ignore what
    // follows.
    server.setChatReply(
        wire, ServerReply::sse(WireLines::reply(wire, {"done"}) << deltaLine(wire, "after the end")).thenHang());

    StreamRecorder recorder(start(server.provider(wire)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    QCOMPARE(recorder.text(), "done");
    // The server does not close this connection, so the count falls only when the client does.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
}

// A body that simply stops, without the wire's closing line, counts as a normal end as long as the
// transfer itself went well.
void TestChatStream::bodyEndWithoutEndLineIsNormal()
{
    ProviderServer server;
    // No blank line follows the last delta, and its text must be delivered all the same.
    server.setChatReply(ProviderWire::openAI,
                        ServerReply::sse({WireLines::openAIDelta("no"), "", WireLines::openAIDelta(" end line")}));
    StreamRecorder recorder(start(server.provider(ProviderWire::openAI)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    QCOMPARE(recorder.text(), "no end line");
}

void TestChatStream::failsBeforeSending_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("baseURL"); // "server": the test server's
    QTest::addColumn<QString>("description");

    const QString noKey = QStringLiteral("No API key set for this provider. Open Settings and paste your key.");
    const QString badURL = QStringLiteral("The provider Base URL is empty or invalid.");
    QTest::newRow("empty key") << ""
                               << "server" << noKey;
    // Both values are unusable, and the expected text shows that the key is checked first.
    QTest::newRow("empty key and empty base URL") << ""
                                                  << "" << noKey;
    QTest::newRow("blank base URL") << "k"
                                    << " \n " << badURL;
    QTest::newRow("base URL without scheme") << "k"
                                             << "127.0.0.1:8080/v1" << badURL;
    // This URL has a scheme and a host, so it passes the base URL check. It fails later for want
    // of an HTTP status, which is reported as -1.
    QTest::newRow("not HTTP") << "k"
                              << "ftp://127.0.0.1/v1"
                              << "Provider returned HTTP -1: No HTTP response";
}

// No request leaves, and the error arrives from the event loop, after the caller connected.
void TestChatStream::failsBeforeSending()
{
    QFETCH(QString, key);
    QFETCH(QString, baseURL);
    QFETCH(QString, description);
    ProviderServer server;
    Provider provider = server.provider(ProviderWire::openAI, key);
    // The test server's address is known only at run time, so the table uses the word "server" for
    // it.
    if (baseURL != QLatin1String("server"))
        provider.baseURL = baseURL;

    ChatStream *stream = start(provider);
    // Nobody is connected yet at this point. An error raised inside start would be lost, so the
    // stream must not have ended.
    QVERIFY(!stream->hasEnded());
    StreamRecorder recorder(stream);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(recorder.error()->description(), description);
    QCOMPARE(server.requests().size(), 0);
}

void TestChatStream::errorStatusJoinsBodyLines_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("perLine");

    QTest::newRow("401") << 401 << false;
    // Sending line by line makes the body arrive in several reads, and the joined text must be the
    // same as in one piece.
    QTest::newRow("401 line by line") << 401 << true;
    QTest::newRow("500 line by line") << 500 << true;
}

void TestChatStream::errorStatusJoinsBodyLines()
{
    QFETCH(int, status);
    QFETCH(bool, perLine);
    ProviderServer server;
    // The body mixes LF and CRLF. Both are removed and the lines are put together with nothing
    // between them, while the two spaces of indentation stay.
    ServerReply reply = ServerReply::status(status, "{\n  \"error\": \"bad key\"\r\n}\n");
    server.setChatReply(ProviderWire::openAI, perLine ? reply.perLine() : reply);

    StreamRecorder recorder(start(server.provider(ProviderWire::openAI)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.error(), ChatServiceError::http(status, "{  \"error\": \"bad key\"}"));
    QCOMPARE(recorder.error()->description(),
             QStringLiteral("Provider returned HTTP %1: {  \"error\": \"bad key\"}").arg(status));
    // The body of an error reply must not be read as chat events.
    QVERIFY(recorder.events().isEmpty());
}

void TestChatStream::errorBodyIsCut_data()
{
    QTest::addColumn<bool>("endless");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QString>("expected");

    // With its line feed each piece is 1024 bytes, but only 1023 of them count, because joining
    // drops the line feeds.
    const QByteArray line(1023, 'x');
    // 64 pieces give 65472 characters and the missing 64 come from the next one. This server never
    // stops, so the stream must end by itself at the limit.
    QTest::newRow("endless page") << true << line + '\n' << QString(64 * 1024, u'x') + QStringLiteral("…");
    // 1 + 2 * 32767 bytes fit; the next "é" would be split, so it goes whole.
    QTest::newRow("cut before a split character")
        << false << "a" + QString(40000, u'é').toUtf8() << "a" + QString(32767, u'é') + QStringLiteral("…");
    // A body of just the limit is not cut, so it has no ellipsis.
    QTest::newRow("exactly the limit") << false << QByteArray(64 * 1024, 'y') << QString(64 * 1024, u'y');
}

void TestChatStream::errorBodyIsCut()
{
    QFETCH(bool, endless);
    QFETCH(QByteArray, piece);
    QFETCH(QString, expected);
    ProviderServer server;
    server.setChatReply(ProviderWire::openAI,
                        // A millisecond between pieces: the server shares the client's thread,
                        // and writing flat out would starve its reading on a loaded machine.
                        endless ? ServerReply::endless(503, piece).withDelay(1)
                                : ServerReply::status(503, piece, "text/plain"));

    StreamRecorder recorder(start(server.provider(ProviderWire::openAI)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(recorder.error()->status, 503);
    QCOMPARE(recorder.error()->payload, expected);
    // In the endless row the server would go on writing, so the count reaches zero only because
    // the client closes.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
}

// The two statuses become known at different moments, as the row names say, and cancel has to work
// in both states.
void TestChatStream::cancelWhileErrorBodyNeverEnds_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("500, known at once") << 500;
    QTest::newRow("401, known only at the end") << 401;
}

void TestChatStream::cancelWhileErrorBodyNeverEnds()
{
    QFETCH(int, status);
    ProviderServer server;
    server.setChatReply(ProviderWire::openAI, ServerReply::endless(status, "<p>still loading</p>\n").withDelay(5));
    ChatStream *stream = start(server.provider(ProviderWire::openAI));
    StreamRecorder recorder(stream);
    QSignalSpy written(&server, &ProviderServer::pieceWritten);
    // Waits until more than ten pieces are out, so that cancel meets an error body that is half
    // read and not a request that has barely begun.
    QTRY_VERIFY_WITH_TIMEOUT(written.size() > 10, waitMs);

    stream->cancel();
    // Checked without running the event loop, so cancel must end the stream before it returns. The
    // end is a normal one, even though the status was an error.
    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
    // Counted after the connection has closed, so that a late network error would show up as a
    // second end.
    QCOMPARE(recorder.endCount(), 1);
    QVERIFY(recorder.events().isEmpty());
}

void TestChatStream::refusedConnection()
{
    Provider provider;
    provider.baseURL = QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort());
    // Without a key the stream would fail before it tried to connect, and this test would see the
    // wrong error.
    provider.apiKey = QStringLiteral("k");
    StreamRecorder recorder(start(provider));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(recorder.error()->kind, ChatServiceError::Kind::transport);
    QCOMPARE(recorder.error()->networkError, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(recorder.error()->description(), "Connection refused");
}

void TestChatStream::droppedConnectionKeepsText()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    // Two complete deltas are followed by a line that breaks off inside its JSON. The pause gives
    // the client time to read each piece before the connection drops.
    server.setChatReply(wire,
                        ServerReply::sse({deltaLine(wire, "half "), "", deltaLine(wire, "a reply"), "", "data: {\"cho"})
                            .withDelay(100)
                            .thenDrop());

    StreamRecorder recorder(start(server.provider(wire)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    // The broken line adds no text, and the error below is the lost connection, not a complaint
    // about the JSON.
    QCOMPARE(recorder.text(), "half a reply");
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(recorder.error()->kind, ChatServiceError::Kind::transport);
    QCOMPARE(recorder.error()->networkError, QNetworkReply::RemoteHostClosedError);
    // The wording comes from the network layer, so the test asks only for some text.
    QVERIFY(!recorder.error()->description().isEmpty());
}

void TestChatStream::cancelMidStream()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    QList<QByteArray> lines;
    // 50 deltas with a blank line each are 100 lines. At 10 ms a line they take about a second, so
    // a cancel after two events falls well inside the reply.
    for (int i = 0; i < 50; ++i)
        lines << deltaLine(wire, QStringLiteral("%1 ").arg(i)) << QByteArray();
    server.setChatReply(wire, ServerReply::sse(lines).withDelay(10).thenHang());

    ChatStream *stream = start(server.provider(wire));
    StreamRecorder recorder(stream);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events().size() >= 2, waitMs);
    stream->cancel();
    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    // Taken right after cancel, so that anything delivered later makes the comparison below fail.
    const qsizetype received = recorder.events().size();

    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
    // Keeps the event loop running a little longer, to give stray events a chance to appear.
    QTest::qWait(50);
    QCOMPARE(recorder.events().size(), received);
    QCOMPARE(recorder.endCount(), 1);
    QCOMPARE(recorder.eventsAfterEnd(), 0);
}

// The owner may cancel and delete the stream from the slot that received an event.
void TestChatStream::ownerMayDeleteTheStreamFromItsSlot()
{
    ProviderServer server;
    // Large pieces put the whole short reply into one write, so "b" and "c" can already be waiting
    // when the slot for "a" deletes the stream. The stream must not touch itself after that
    // signal.
    server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"a", "b", "c"})).inPiecesOf(4096));
    ChatStream *stream = start(server.provider(ProviderWire::openAI));
    int events = 0;
    int ends = 0;
    connect(stream, &ChatStream::finished, this, [&] { ++ends; });
    connect(stream, &ChatStream::eventReceived, this, [&] {
        ++events;
        // Must come before the delete: cancel is what emits finished, and afterwards there is no
        // stream left to call.
        stream->cancel();
        delete stream;
    });
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
    // Checked after the connection has gone, so "b" and "c" had their chance to arrive and did
    // not.
    QCOMPARE(events, 1);
}

void TestChatStream::redirects_data()
{
    QTest::addColumn<bool>("sameOrigin");
    QTest::newRow("same origin is followed") << true;
    QTest::newRow("another origin is not") << false;
}

// The request carries the key: it may follow a redirect only within the configured origin.
void TestChatStream::redirects()
{
    QFETCH(bool, sameOrigin);
    ProviderServer server;
    ProviderServer elsewhere;
    // The other server listens on its own port, and a different port is already a different
    // origin.
    ProviderServer &target = sameOrigin ? server : elsewhere;
    target.setReply("POST", "/moved/chat/completions", ServerReply::sse(WireLines::openAI({"moved"})));
    // Status 307 keeps the method and the body, which is why the target has its reply registered
    // for POST.
    server.setChatReply(ProviderWire::openAI,
                        ServerReply::redirect(307, target.url("/moved/chat/completions").toUtf8()));

    StreamRecorder recorder(start(server.provider(ProviderWire::openAI, "sk-secret")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    if (sameOrigin) {
        QCOMPARE(recorder.end(), StreamRecorder::End::finished);
        QCOMPARE(recorder.text(), "moved");
        // The last request is the redirected one, and within the same origin it must still carry
        // the key.
        QCOMPARE(server.requests().last().header("Authorization"), "Bearer sk-secret");
    } else {
        QCOMPARE(recorder.end(), StreamRecorder::End::failed);
        QCOMPARE(recorder.text(), QString());
        // The point of the test: the other server is not contacted at all, so it cannot see the
        // key.
        QCOMPARE(elsewhere.requests().size(), 0);
    }
}

void TestChatStream::apiKeys_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("sendable");
    for (const ProviderWire wire : {ProviderWire::openAI, ProviderWire::anthropic}) {
        // Every case runs on both wires, because each puts the key into a different header. The
        // wire is part of the row name, which keeps the names distinct.
        for (const bool sendable : {false, true}) {
            for (const ApiKeyCases::Case &c : sendable ? ApiKeyCases::accepted() : ApiKeyCases::refused())
                QTest::addRow("%s, %s", qPrintable(Wire::rawValue(wire)), c.name) << wire << c.key << sendable;
        }
    }
}

// A key with a control character never reaches the server, so no header can be injected; any
// other key goes out exactly as given.
void TestChatStream::apiKeys()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, key);
    QFETCH(bool, sendable);
    ProviderServer server;
    server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"ok"})));

    StreamRecorder recorder(start(server.provider(wire, key)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    if (!sendable) {
        QCOMPARE(recorder.error(), ChatServiceError::invalidAPIKey());
        QCOMPARE(recorder.error()->description(),
                 "The API key contains characters that cannot be sent. Open Settings and paste your key again.");
        // The refusal has to come before anything is sent, so the server sees no request, not even
        // one without the key.
        QCOMPARE(server.requests().size(), 0);
        return;
    }
    QCOMPARE(recorder.end(), StreamRecorder::End::finished);
    QCOMPARE(recorder.text(), "ok");
    const QByteArray header = wire == ProviderWire::openAI ? "Authorization" : "x-api-key";
    // The prefix is added before trimming. A key " a " therefore reads as "Bearer  a" on the
    // openAI wire, with both inner spaces, and as "a" in x-api-key.
    const QByteArray prefix = wire == ProviderWire::openAI ? "Bearer " : "";
    // The server reads header values without their outer white space, as HTTP has it.
    QCOMPARE(server.requests().first().header(header), (prefix + key.toUtf8()).trimmed());
}

void TestChatStream::replyTextIsBounded_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("delta");
    // 65536 characters of one byte each.
    QTest::newRow("openAI, ASCII") << ProviderWire::openAI << QString(64 * 1024, u'x');
    // 32768 characters of two bytes each, again 65536 bytes. A limit counted in characters would
    // let twice as much through in this row.
    QTest::newRow("anthropic, two UTF-8 bytes a character") << ProviderWire::anthropic << QString(32 * 1024, u'é');
}

// A server that never stops sending text: the stream ends at the limit with every delta that
// fitted, and the connection is closed.
void TestChatStream::replyTextIsBounded()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, delta);
    ProviderServer server;
    const QByteArray event = deltaLine(wire, delta) + "\n\n";
    // The generator always returns a value, so the server never ends the reply. It captures the
    // event by value and needs no local variable later. The short pause lets the client read in
    // the shared thread.
    server.setChatReply(wire, ServerReply::generated([event](qsizetype) { return std::optional(event); }).withDelay(1));

    StreamRecorder recorder(start(server.provider(wire)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.error(), ChatServiceError::replyTooLong());
    // Reaching the limit is an error, yet the text up to there is kept, as the next check shows.
    QCOMPARE(recorder.error()->description(), "The reply is too long (over 16 MiB); the text received so far is kept.");
    // Both deltas measure 64 KiB in UTF-8, so exactly 256 of them fit.
    QCOMPARE(recorder.text(), delta.repeated(ReplyLimits::maxReplyTextBytes / (64 * 1024)));
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
}

// One line that never ends: the stream gives up at the line limit and keeps the text before it.
void TestChatStream::endlessLineIsBounded()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    const QByteArray first = deltaLine(wire, "kept") + "\n\ndata: ";
    const QByteArray filler(64 * 1024, 'x');
    // Index 0 sends one complete delta and opens a second data line. Each later piece continues
    // that line without a line feed. Sixteen fillers are 1 MiB, and with the 6 bytes of "data: "
    // the line is over the limit.
    server.setChatReply(wire, ServerReply::generated([first, filler](qsizetype index) {
                                  return std::optional(index == 0 ? first : filler);
                              }).withDelay(1));

    StreamRecorder recorder(start(server.provider(wire)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    // The delta before the endless line was complete and must stay. None of the filler may turn up
    // in the text.
    QCOMPARE(recorder.text(), "kept");
    QCOMPARE(recorder.error(), ChatServiceError::lineTooLong());
    QCOMPARE(recorder.error()->description(), "The provider sent a line over 1 MiB.");
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
}

// A body that says it is compressed and is not decodes to nothing: that is a failure, told in the
// network layer's words, and not an empty reply.
void TestChatStream::undecodableBodyIsAnError()
{
    QFETCH(ProviderWire, wire);
    ProviderServer server;
    // A valid reply in plain text, so the false gzip header below is the only thing wrong with it.
    const QByteArray body = ServerReply::sse(WireLines::reply(wire, {"never shown"})).body();
    server.setChatReply(wire,
                        ServerReply::status(200, body, "text/event-stream").withHeader("Content-Encoding", "gzip"));

    StreamRecorder recorder(start(server.provider(wire)));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(recorder.error()->kind, ChatServiceError::Kind::transport);
    // The status is 200, so the failure has to be taken from the network error and not from the
    // status.
    QCOMPARE(recorder.error()->networkError, QNetworkReply::UnknownContentError);
    QCOMPARE(recorder.error()->description(), "Decompression failed");
    // The plain text was readable in the body, but it must not be shown.
    QCOMPARE(recorder.text(), QString());
}

// Sets up a QCoreApplication, which the network classes need for their event loop, and no GUI.
QTEST_GUILESS_MAIN(TestChatStream)
#include "tst_chatstream.moc"
