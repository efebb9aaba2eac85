#include "providerserver.h"
#include "services/chatservice.h"
#include "streamrecorder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(ProviderWire)

namespace {

// Generous, so a loaded machine does not fail a test; nothing here measures time.
constexpr int waitMs = 20000;

// ORVANE_FIXTURES_DIR has to be defined by the build as a quoted string, since it is joined to "/"
// as adjacent literals at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(ORVANE_FIXTURES_DIR "/") + name;
}

QJsonObject expectedReadings()
{
    QFile file(fixture("expected.json"));
    // QFAIL and QVERIFY return without a value, so they cannot be used in a function that returns
    // an object; qFatal ends the whole run instead.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read expected.json");
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Later counts replace earlier ones, as the consumer merges them.
TokenUsage merged(const QList<TokenUsage> &reports)
{
    // With no reports the result stays a default TokenUsage, which is what the {} of the
    // groq-error-event row expects.
    TokenUsage usage;
    for (const TokenUsage &report : reports)
        usage = usage.mergedWith(report);
    return usage;
}

enum class Cut { whole, perLine, smallPieces };

// The reply is taken by value, so the cut changes a copy and the caller's reply keeps its pieces.
ServerReply cut(ServerReply reply, Cut how)
{
    switch (how) {
    case Cut::whole:
        break;
    case Cut::perLine:
        reply.perLine();
        break;
    case Cut::smallPieces:
        reply.inPiecesOf(7); // splits CRLF pairs and UTF-8 sequences
        break;
    }
    return reply;
}

// Adds one row per cut and fills in the cut itself, so a test using it must declare "cut" as its
// first column, and the callback must append the remaining columns in their declared order. The
// callback runs before this returns, so it may capture locals by reference.
void addCutRows(const char *name, const std::function<void(QTestData &)> &columns)
{
    const QList<QPair<const char *, Cut>> cuts {
        {"whole", Cut::whole}, {"per line", Cut::perLine}, {"7-byte pieces", Cut::smallPieces}};
    for (const auto &[label, how] : cuts) {
        // The name is an argument and not the format, giving row names such as "openai-crlf,
        // 7-byte pieces".
        QTestData &row = QTest::addRow("%s, %s", name, label) << how;
        columns(row);
    }
}

} // namespace

// The macro specializes a Qt template, which is not allowed inside the anonymous namespace, so it
// stands here although Cut is declared above.
Q_DECLARE_METATYPE(Cut)

// Recorded replies of real providers, replayed byte for byte through a local server: the text,
// the usage and the ending the client extracts.
class TestWireFixtures : public QObject
{
    Q_OBJECT
private slots:
    void replaysStream_data();
    void replaysStream();
    void replaysErrorBody_data();
    void replaysErrorBody();

private:
    QNetworkAccessManager m_network;
};

void TestWireFixtures::replaysStream_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<TokenUsage>("usage");
    QTest::addColumn<QString>("error"); // the provider's message when the reply ends with an error

    struct Case
    {
        const char *name;
        TokenUsage usage;
        const char *error = "";
    };
    const QList<Case> openAI {
        {"openai-basic", {14, 30, 44, 0}},
        {"openai-usage-null", {78, 9, 87, 0}},
        {"openai-refusal", {17, 13, 30}},
        {"openai-crlf", {14, 30, 44, 0}},
        {"openai-nospace", {14, 30, 44, 0}},
        {"groq-basic", {339, 58, 397, 38}},
        {"groq-error-event",
         {},
         "Tool call validation failed: tool call validation failed: parameters for tool get_something_by_name did "
         "not match schema: errors: [missing properties: 'name', additionalProperties 'invalid_param' not "
         "allowed]"},
        {"openrouter-reasoning", {43, 36, 79, 13}},
        {"openrouter-error", {43, 10, 53, 11}, "Token limit reached"},
        {"deepseek-reasoner", {6, 212, 218, 198}},
        {"mistral-magistral", {10, 232, 242}},
        {"together-r1", {10, 955, 965}},
        {"vllm-crusoe", {46, 14, 60}},
        {"ollama-basic", {31, 12, 43}},
    };
    // Anthropic reports input tokens at the start and output tokens at the end; nothing is totalled.
    const QList<Case> anthropic {
        {"anthropic-docs", {25, 15, {}}},
        {"anthropic-basic", {11, 6, {}}},
        {"anthropic-eof-unterminated", {11, 6, {}}},
        {"anthropic-padded-tool", {450, 124, {}}},
        {"anthropic-real-2025", {20, 5, {}}},
        {"anthropic-thinking", {43, 282, {}}},
        {"anthropic-overloaded", {25, {}, {}}, "Overloaded"},
    };
    for (const auto &[cases, wire] :
         {std::pair(openAI, ProviderWire::openAI), std::pair(anthropic, ProviderWire::anthropic)}) {
        for (const Case &c : cases) {
            addCutRows(c.name, [&](QTestData &row) {
                row << QString::fromLatin1(c.name) << wire << c.usage << QString::fromUtf8(c.error);
            });
        }
    }
}

void TestWireFixtures::replaysStream()
{
    QFETCH(Cut, cut);
    QFETCH(QString, name);
    QFETCH(ProviderWire, wire);
    QFETCH(TokenUsage, usage);
    QFETCH(QString, error);

    ProviderServer server;
    server.setChatReply(wire, ::cut(ServerReply::fixture(fixture(name + ".sse")), cut));
    StreamRecorder recorder(ChatService(&m_network).stream(server.provider(wire), {}, this));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);

    // A refusal is the reply's text; reasoning comes apart from it.
    const QJsonObject expected = expectedReadings().value(name).toObject();
    QString text = expected.value("text").toString() + expected.value("refusal").toString();
    QString reasoning = expected.value(wire == ProviderWire::openAI ? "reasoning" : "thinking").toString();
    if (name == "together-r1") {
        // The reading of the fixture leaves the reasoning inline; this client splits it off.
        const qsizetype close = text.indexOf("</think>");
        QVERIFY(text.startsWith("<think>") && close > 0);
        reasoning = text.mid(7, close - 7);
        text = text.mid(close + 8).remove(QRegularExpression("^\\s+"));
        QVERIFY(text.startsWith("Crossing the street"));
    }
    QCOMPARE(recorder.text(), text);
    QCOMPARE(recorder.reasoning(), reasoning);
    QCOMPARE(merged(recorder.usages()), usage);
    QCOMPARE(recorder.endCount(), 1);
    // The thinking block's signature is kept whole beside it.
    QFile bytes(fixture(name + ".sse"));
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch signature = QRegularExpression("\"signature_delta\",\"signature\":\"([^\"]+)\"")
                                                  .match(QString::fromUtf8(bytes.readAll()));
    QCOMPARE(recorder.signature(), signature.captured(1));
    if (error.isEmpty()) {
        QCOMPARE(recorder.end(), StreamRecorder::End::finished);
        // Without its end marker the body is cut, though its text is kept.
        const bool marked = expected.value(wire == ProviderWire::openAI ? "done" : "message_stop").toBool();
        QCOMPARE(recorder.isCut(), !marked);
    } else {
        QCOMPARE(recorder.end(), StreamRecorder::End::failed);
        QCOMPARE(*recorder.error(), ChatServiceError::provider(error));
        QCOMPARE(recorder.error()->description(), "Provider returned an error: " + error);
    }
}

void TestWireFixtures::replaysErrorBody_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");

    const QList<QPair<const char *, int>> files {
        {"openai-401.json", 401},    {"openai-429.json", 429},
        {"anthropic-401.json", 401}, {"anthropic-401-multiline.json", 401},
        {"anthropic-429.json", 429}, {"anthropic-529.json", 529},
        {"html-404.html", 404},
    };
    for (const auto &[file, status] : files)
        addCutRows(file, [&](QTestData &row) { row << QString::fromLatin1(file) << status; });
}

void TestWireFixtures::replaysErrorBody()
{
    QFETCH(Cut, cut);
    QFETCH(QString, file);
    QFETCH(int, status);

    ProviderServer server;
    server.setChatReply(ProviderWire::openAI, ::cut(ServerReply::fixture(fixture(file)).withStatus(status), cut));
    StreamRecorder recorder(ChatService(&m_network).stream(server.provider(ProviderWire::openAI), {}, this));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);

    QFile bytes(fixture(file));
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QString joined = QString::fromUtf8(bytes.readAll()).remove(u'\r').remove(u'\n');
    QCOMPARE(recorder.end(), StreamRecorder::End::failed);
    QCOMPARE(*recorder.error(), ChatServiceError::http(status, joined));
    // Each of these bodies says why in words (a JSON message or a page title): the user reads
    // those, while the whole body stays with the error.
    const QString description = recorder.error()->description();
    QVERIFY(description.startsWith(QStringLiteral("Provider returned HTTP %1: ").arg(status)));
    QVERIFY2(description.size() > 28 && !description.contains(u'<') && !description.contains(u'{'),
             qPrintable(description));
}

QTEST_GUILESS_MAIN(TestWireFixtures)
#include "tst_wirefixtures.moc"
