/*
 * Starts the command-line program as a separate process and compares its exit code, stdout and
 * stderr with exact expectations. Tests that need a provider create a local server, give it a
 * canned reply, run the program against its address and then look at the requests it recorded. The
 * server lives in the test's own process, so the event loop must keep turning while the program
 * runs. Exit code 0 stands for success, 1 for a failed or incomplete reply or a missing key, and 2
 * for a usage mistake found before anything is sent.
 */
#include "apikeycases.h"
#include "providerserver.h"
#include "wirelines.h"

#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Lets the type travel through the test table's columns as a QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ProviderWire)

// orvane-cli as a user runs it: the real binary, talking to the local provider server.
namespace {

// An upper limit, not a pause: the wait ends as soon as the program does.
constexpr int waitMs = 20000;

// What one run left behind. The exit code starts at -1, which no test expects, so a Run that was
// not filled in cannot pass for a success.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the binary without blocking the event loop the server answers from.
Run runCli(const QStringList &arguments, const std::optional<QString> &apiKey = QStringLiteral("sk-cli"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so a key set in the developer's own shell cannot leak into a run. With no
    // apiKey the variable stays unset, which is not the same as being empty.
    environment.remove(QStringLiteral("ORVANE_API_KEY"));
    if (apiKey)
        environment.insert(QStringLiteral("ORVANE_API_KEY"), *apiKey);
    process.setProcessEnvironment(environment);
    // Created before start so that the signal cannot be missed, however quickly the program ends.
    QSignalSpy finished(&process, &QProcess::finished);
    // The path is a macro that must expand to a string literal, as QStringLiteral accepts nothing
    // else.
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    // QProcess does not emit finished when the program cannot be started, so a missing binary also
    // ends up here, after the full wait.
    if (!finished.wait(waitMs))
        qFatal("orvane-cli did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Everything a chat needs except the message. Callers append their options and then the text, so
// the message comes last.
QStringList chatArguments(const ProviderServer &server, ProviderWire wire)
{
    return {"chat", "--wire", Wire::rawValue(wire), "--base-url", server.baseUrl(), "--model", "m-1"};
}

} // namespace

// Each test that needs a server makes its own, so the requests it counts come from its own runs.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void chatJson_data();
    void chatJson();
    void chatPlainText();
    void chatReasoning_data();
    void chatReasoning();
    void chatErrors_data();
    void chatErrors();
    void chatOutputNeutralisesEscapes_data();
    void chatOutputNeutralisesEscapes();
    void usageMistakes_data();
    void usageMistakes();
    void keyWithControlCharacters_data();
    void keyWithControlCharacters();
    void helpKeepsNamesWhole_data();
    void helpKeepsNamesWhole();
    void models();
    void modelsError();
};

void TestCli::chatJson_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QByteArray>("usageLines");
    // The same three numbers reach the program differently: this wire reports them in one piece,
    // the other as an input count and an output count with no total. Keys are in alphabetical
    // order, as QJsonObject writes them.
    QTest::newRow("openAI") << ProviderWire::openAI
                            << QByteArray(R"({"usage":{"completionTokens":2,"promptTokens":9,"totalTokens":11}})"
                                          "\n");
    QTest::newRow("anthropic") << ProviderWire::anthropic
                               << QByteArray("{\"usage\":{\"promptTokens\":9}}\n"
                                             "{\"usage\":{\"completionTokens\":2}}\n");
}

void TestCli::chatJson()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QByteArray, usageLines);
    ProviderServer server;
    // The numbers are prompt, completion and total tokens. The text is cut in the middle of a
    // word, and its second piece holds a quote, a letter outside ASCII and a line feed, to try the
    // JSON escaping.
    server.setChatReply(wire,
                        ServerReply::sse(WireLines::reply(wire, {"Hel", "lo \"wörld\"\n"}, {9, 2, 11})).withDelay(5));

    const Run run = runCli(chatArguments(server, wire) << "--system"
                                                       << "Be brief."
                                                       << "--json"
                                                       << "Hi there");

    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // Each piece gets a line of its own. The quote and the line feed are escaped so that one
    // object stays on one line, while "ö" stays as UTF-8.
    const QByteArray deltas = QString::fromUtf8("{\"delta\":\"Hel\"}\n{\"delta\":\"lo \\\"wörld\\\"\\n\"}\n").toUtf8();
    // Anthropic's input count arrives before the text.
    const QByteArray expected = wire == ProviderWire::openAI ? deltas + usageLines + "{\"end\":\"normal\"}\n"
                                                             : usageLines.left(usageLines.indexOf('\n') + 1) + deltas
            + usageLines.mid(usageLines.indexOf('\n') + 1) + "{\"end\":\"normal\"}\n";
    // For Anthropic the expected usage is cut after its first line feed: the input count comes
    // before the deltas and the output count after them. For openAI the whole usage line follows
    // the text.
    QCOMPARE(run.out, expected);

    // value(0) gives an empty request if none arrived, so the comparisons below fail instead of
    // the test crashing.
    const RecordedRequest request = server.requests().value(0);
    QCOMPARE(request.header(wire == ProviderWire::openAI ? "Authorization" : "x-api-key"),
             wire == ProviderWire::openAI ? "Bearer sk-cli" : "sk-cli");
    QCOMPARE(request.json().value("model").toString(), "m-1");
    // The system prompt is the first message on the openAI wire and a field of its own on
    // Anthropic's. The user's text is the last message on both.
    const QJsonArray messages = request.json().value("messages").toArray();
    QCOMPARE(messages.last().toObject().value("content").toString(), "Hi there");
    if (wire == ProviderWire::openAI)
        QCOMPARE(messages.first().toObject().value("content").toString(), "Be brief.");
    else
        QCOMPARE(request.json().value("system").toString(), "Be brief.");
}

void TestCli::chatPlainText()
{
    ProviderServer server;
    server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hello", ", world"}, {1, 2, 3})));
    const Run run = runCli(chatArguments(server, ProviderWire::openAI) << "Hi");
    QCOMPARE(run.exitCode, 0);
    // The pieces are joined, one line feed is added at the end, and the token counts are left out
    // of plain output.
    QCOMPARE(run.out, "Hello, world\n");
    QCOMPARE(run.err, QByteArray());
}

// A row with cut set leaves out the closing [DONE], so the body ends before the reply has been
// declared complete.
void TestCli::chatReasoning_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The three lines shared by both JSON rows: reasoning and answer have different keys, and the
    // pieces are not merged.
    const QByteArray json = R"({"reasoning":"Hmm, "})"
                            "\n"
                            R"({"reasoning":"two."})"
                            "\n"
                            R"({"delta":"Hi"})"
                            "\n";
    QTest::newRow("json pieces apart") << QStringList {"--json"} << false << 0 << json + "{\"end\":\"normal\"}\n"
                                       << QByteArray();
    QTest::newRow("plain leaves reasoning out") << QStringList {} << false << 0 << QByteArray("Hi\n") << QByteArray();
    // The reasoning comes under a heading, with its pieces joined and an empty line before the
    // answer.
    QTest::newRow("plain shows it when asked")
        << QStringList {"--show-reasoning"} << false << 0 << QByteArray("Thinking:\nHmm, two.\n\nHi\n") << QByteArray();
    QTest::newRow("json of a cut body") << QStringList {"--json"} << true << 1 << json + "{\"end\":\"interrupted\"}\n"
                                        << QByteArray("Connection lost — the reply may be incomplete\n");
    // The text that did arrive stays on stdout. The notice goes to stderr, and the exit code tells
    // a script that the reply is not whole.
    QTest::newRow("plain cut body") << QStringList {} << true << 1 << QByteArray("Hi\n")
                                    << QByteArray("Connection lost — the reply may be incomplete\n");
}

void TestCli::chatReasoning()
{
    QFETCH(QStringList, options);
    QFETCH(bool, cut);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    // An empty string is the blank line that ends a server-sent event. Content is null while the
    // model is reasoning, and must not turn up as text in the output.
    QList<QByteArray> lines {
        R"(data: {"choices":[{"index":0,"delta":{"role":"assistant","content":null,"reasoning_content":"Hmm, "}}]})",
        "",
        R"(data: {"choices":[{"index":0,"delta":{"content":null,"reasoning_content":"two."}}]})",
        "",
        WireLines::openAIDelta("Hi"),
        ""};
    if (!cut)
        lines << "data: [DONE]"
              << "";
    ProviderServer server;
    server.setChatReply(ProviderWire::openAI, ServerReply::sse(lines));
    const Run run = runCli(chatArguments(server, ProviderWire::openAI) << options << "Hi");
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
}

// Without a reply the server is given nothing to answer with, and the test expects that it is not
// asked. Without an apiKey the environment variable is not set.
void TestCli::chatErrors_data()
{
    QTest::addColumn<std::optional<ServerReply>>("reply");
    QTest::addColumn<std::optional<QString>>("apiKey");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("description");

    const std::optional<QString> key = QStringLiteral("sk-cli");
    const ServerReply unauthorized = ServerReply::status(401, "{\n  \"error\": \"invalid key\"\n}\n");
    // The body's line feeds are dropped but its indentation stays, hence the two spaces after the
    // brace. This keeps the error on one line.
    const QByteArray http401 = R"(Provider returned HTTP 401: {  "error": "invalid key"})";
    // With --json the error is given twice: as an object on stdout for programs, and as plain text
    // on stderr.
    QTest::newRow("401, json") << std::optional(unauthorized) << key << true
                               << QByteArray(R"({"error":"Provider returned HTTP 401: {  \"error\": \"invalid key\"}"})"
                                             "\n")
                               << http401;
    QTest::newRow("401, text") << std::optional(unauthorized) << key << false << QByteArray() << http401;
    // The HTTP status was already a success when the error event came, yet the run must fail. The
    // partial text is closed with a line feed so that the error starts on a fresh line.
    QTest::newRow("error event after text")
        << std::optional(ServerReply::sse(
               {WireLines::openAIDelta("Part"), "", "event: error", R"(data: {"error":{"message":"Overloaded"}})"}))
        << key << false << QByteArray("Part\n") << QByteArray("Provider returned an error: Overloaded");
    // A dropped connection is reported as an error, unlike the body in chatReasoning that just
    // stops early and ends with "interrupted".
    QTest::newRow("dropped connection, json")
        << std::optional(ServerReply::sse({WireLines::openAIDelta("Part")}).withDelay(100).thenDrop()) << key << true
        << QByteArray("{\"delta\":\"Part\"}\n{\"error\":\"Connection closed\"}\n") << QByteArray("Connection closed");
    // The key is looked up before anything is sent, so this row needs no reply.
    QTest::newRow("no key in the environment")
        << std::optional<ServerReply>() << std::optional<QString>() << false << QByteArray()
        << QByteArray("No API key: ORVANE_API_KEY is not set (with --wire the key is read from it).");
}

void TestCli::chatErrors()
{
    QFETCH(std::optional<ServerReply>, reply);
    QFETCH(std::optional<QString>, apiKey);
    QFETCH(bool, json);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, description);
    ProviderServer server;
    if (reply)
        server.setChatReply(ProviderWire::openAI, *reply);

    QStringList arguments = chatArguments(server, ProviderWire::openAI);
    if (json)
        arguments << "--json";
    const Run run = runCli(arguments << "Hi", apiKey);

    // Every row fails with 1: none of these is a usage mistake, which would be 2.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, description + '\n');
    if (!reply)
        QCOMPARE(server.requests().size(), 0);
}

void TestCli::chatOutputNeutralisesEscapes_data()
{
    QTest::addColumn<ServerReply>("reply");
    QTest::addColumn<bool>("onStderr");
    // Clear screen, window title, a clipboard write (OSC 52); the line feed and tab must stay.
    const QString hostile = QStringLiteral("\x1b[2J\x1b]0;owned\x07\x1b]52;c;ZXZpbA==\x07line\n\tnext");
    // The first piece is five characters long: the four that clear the screen, and the escape that
    // opens the window title. That sequence is split between two deltas, so cleaning must also
    // work when neither piece holds a complete sequence.
    QTest::newRow("streamed reply") << ServerReply::sse(WireLines::openAI({hostile.left(5), hostile.mid(5)}, {1, 2, 3}))
                                    << false;
    QTest::newRow("error body") << ServerReply::status(500, hostile.toUtf8()) << true;
}

void TestCli::chatOutputNeutralisesEscapes()
{
    QFETCH(ServerReply, reply);
    QFETCH(bool, onStderr);
    ProviderServer server;
    server.setChatReply(ProviderWire::openAI, reply);
    const Run run = runCli(chatArguments(server, ProviderWire::openAI) << "Hi");
    const QByteArray printed = onStderr ? run.err : run.out;
    QCOMPARE(run.exitCode, onStderr ? 1 : 0);
    // Neither stream may contain an escape character, whichever one carries the text.
    QVERIFY2(!run.out.contains('\x1b') && !run.err.contains('\x1b') && !printed.contains('\x07'), printed.constData());
    // U+FFFD in UTF-8. Each control character is replaced one for one and the rest stays readable.
    // Two replacements in a row are the bell that ends the title and the escape that starts the
    // clipboard write.
    const QByteArray replacement = "\xef\xbf\xbd";
    QVERIFY2(printed.contains(replacement + "[2J" + replacement + "]0;owned" + replacement + replacement
                              + "]52;c;ZXZpbA==" + replacement + "line"),
             printed.constData());
    // The error text joins the body's lines; the reply keeps them.
    QVERIFY2(printed.contains(onStderr ? "line\tnext\n" : "line\n\tnext\n"), printed.constData());
}

void TestCli::usageMistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Complete except for the message, so each row built on it has one mistake. The address is
    // never contacted.
    const QStringList chat {"chat", "--wire", "openAI", "--base-url", "http://127.0.0.1:9/v1", "--model", "m"};
    QTest::newRow("no command") << QStringList {};
    QTest::newRow("unknown command") << QStringList {"talk", "hi"};
    QTest::newRow("no message") << chat;
    // Without the parentheses the words would go to the test table as further columns instead of
    // into the list.
    QTest::newRow("two messages") << (QStringList(chat) << "one"
                                                        << "two");
    QTest::newRow("unknown option") << (QStringList(chat) << "--key"
                                                          << "sk"
                                                          << "hi");
    QTest::newRow("missing model") << QStringList {"chat", "--wire", "openAI", "--base-url", "http://x/v1", "hi"};
    QTest::newRow("missing base URL") << QStringList {"models", "--wire", "anthropic"};
    // Wire names are case-sensitive: "openai" is not "openAI".
    QTest::newRow("unknown wire") << QStringList {"models", "--wire", "openai", "--base-url", "http://x/v1"};
    QTest::newRow("option without value") << QStringList {"models", "--base-url", "http://x/v1", "--wire"};
    QTest::newRow("models with an argument")
        << QStringList {"models", "--wire", "openAI", "--base-url", "http://x/v1", "extra"};
}

// Exit 2, a hint on stderr, nothing on stdout, nothing sent.
void TestCli::usageMistakes()
{
    QFETCH(QStringList, arguments);
    // runCli supplies its default key, so the failure cannot come from a missing one.
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(run.err.contains("--help"));
}

void TestCli::helpKeepsNamesWhole_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"chat", "models", "backup", "conversations", "providers", "export-markdown", "search"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// Every line that starts a new entry names an option or an argument of the usage line whole: a
// name cut at the column's width would leave its tail on a line of its own.
void TestCli::helpKeepsNamesWhole()
{
    QFETCH(QString, command);
    const Run run = runCli({command, "--help"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // The words of the first line. An argument's name has to appear there exactly as it does in
    // its own entry further down.
    const QList<QByteArray> usage = lines.constFirst().split(' ');
    QCOMPARE(usage.constFirst(), "Usage:");
    for (const QByteArray &line : lines) {
        // An entry starts after exactly two spaces; a third one marks the continuation of a
        // description.
        if (!line.startsWith("  ") || line.at(2) == ' ')
            continue;
        const QByteArray name = line.mid(2).split(' ').constFirst();
        // Options pass by their dash, arguments by being a word of the usage line. The tail of a
        // cut argument name would be neither, and the message then shows the whole help text.
        QVERIFY2(name.startsWith('-') || usage.contains(name),
                 qPrintable(QStringLiteral("'%1' in:\n%2").arg(QString::fromUtf8(name), QString::fromUtf8(run.out))));
    }
}

void TestCli::keyWithControlCharacters_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    for (const ApiKeyCases::Case &c : ApiKeyCases::refused()) {
        // An environment variable cannot hold a NUL.
        if (!c.key.contains(QChar(0)))
            QTest::addRow("chat, %s", c.name) << "chat" << c.key;
    }
    // Copied into a request header as it is, this key would end the line and begin a second
    // header.
    QTest::newRow("models, CRLF and a header") << "models" << QStringLiteral("sk\r\nX-Injected: 1");
}

// A usage error before anything is sent: the key never becomes a header.
void TestCli::keyWithControlCharacters()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    ProviderServer server;
    // Both replies are ready, so a key that slipped through would lead to a successful run and a
    // recorded request, and not to some other error that hides it.
    server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"unused"})));
    server.setModelsReply(ServerReply::models({"unused"}));
    QStringList arguments = command == QLatin1String("chat")
        ? chatArguments(server, ProviderWire::openAI) << "Hi"
        : QStringList {"models", "--wire", "openAI", "--base-url", server.baseUrl()};

    // The default key is replaced by the faulty one, which is the only mistake in either command
    // line.
    const Run run = runCli(arguments, key);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("orvane-cli " + command.toUtf8()
                                + ": ORVANE_API_KEY contains control characters (such as a line break)"),
             run.err.constData());
    QCOMPARE(server.requests().size(), 0);
}

// The output is sorted, not in the server's order, and names that differ only in case are both
// kept.
void TestCli::models()
{
    ProviderServer server;
    server.setModelsReply(ServerReply::models({"gpt-b", "Gpt-a", "4o", "gpt-a"}));
    // The extra slash must not be doubled in the request: the target below is still "/v1/models".
    const QStringList arguments {"models", "--wire", "anthropic", "--base-url", server.baseUrl() + "/"};

    const Run plain = runCli(arguments);
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.out, "4o\nGpt-a\ngpt-a\ngpt-b\n");
    const Run json = runCli(QStringList(arguments) << "--json");
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.out,
             R"(["4o","Gpt-a","gpt-a","gpt-b"])"
             "\n");

    // One request for each run: the second run asks the server again instead of reusing the first
    // answer.
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().first().target, "/v1/models");
    QCOMPARE(server.requests().first().header("x-api-key"), "sk-cli");
}

void TestCli::modelsError()
{
    ProviderServer server;
    // Valid JSON, but a bare list of models. The refusal is therefore about the shape of the
    // answer and not about its syntax.
    server.setModelsReply(ServerReply::json(R"([{"id":"a"}])"));
    const Run run = runCli({"models", "--wire", "openAI", "--base-url", server.baseUrl(), "--json"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             R"({"error":"Could not parse the provider response: Unexpected /models response shape"})"
             "\n");
    // As in chat, --json does not silence stderr: the same text is there without the JSON around
    // it.
    QCOMPARE(run.err, "Could not parse the provider response: Unexpected /models response shape\n");
}

// No window system is needed, but the application object is: QProcess and the local server both
// depend on its event loop.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
