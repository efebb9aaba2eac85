/*
 * Parses model lists and fetches them from a local test server, checking the result, the request
 * sent and the error text. Parse rows go straight into ModelList::parse, while the other tests
 * start a ModelsFetch, attach an Outcome that records its signals, and then wait for it to end.
 * The Outcome must be connected before the event loop runs, because a fetch reports only through
 * its signals. The fetching tests share one network access manager and each start their own
 * ProviderServer.
 */
#include "apikeycases.h"
#include "providerserver.h"
#include "services/modellist.h"
#include "services/modelsservice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

// Lets a data column hold a ProviderWire, since QTest stores and fetches column values by
// metatype.
Q_DECLARE_METATYPE(ProviderWire)

namespace {

// An upper bound, not a delay: the waiting macros return as soon as their condition holds, so the
// full time passes only when a test fails.
constexpr int waitMs = 20000;

QString fixture(const QString &name)
{
    // The macro has to expand to a string literal, because it is joined to "/" at compile time.
    return QStringLiteral(ORVANE_FIXTURES_DIR "/") + name;
}

// One value for the parse rows and the bare-array fetch row, so both are held to the same error.
const ModelsFetchError shapeError = ModelsFetchError::decoding("Unexpected /models response shape");

// What a fetch emitted: the list, or the error.
struct Outcome
{
    std::optional<QStringList> models;
    std::optional<ModelsFetchError> error;
    // Counts both signals together, so a test can wait for an ending without knowing which kind it
    // will be, and the cancel test can demand that there was none.
    int ends = 0;

    // The slots write through `this`, and the connections last as long as the fetch, not the
    // Outcome. An Outcome must therefore stay at one address and outlive the last signal.
    explicit Outcome(ModelsFetch *fetch)
    {
        QObject::connect(fetch, &ModelsFetch::finished, fetch, [this](const QStringList &list) {
            models = list;
            ++ends;
        });
        QObject::connect(fetch, &ModelsFetch::failed, fetch, [this](const ModelsFetchError &e) {
            error = e;
            ++ends;
        });
    }
};

} // namespace

class TestModelsService : public QObject
{
    Q_OBJECT
private slots:
    void parseModels_data();
    void parseModels();
    void fetchesRecordedLists_data();
    void fetchesRecordedLists();
    void fails_data();
    void fails();
    void cancelEmitsNothing();

private:
    // Each ModelsService here is a temporary built around this manager. The manager outlives it,
    // so a fetch can go on after the service object is gone.
    QNetworkAccessManager m_network;
};

void TestModelsService::parseModels_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids"); // empty with `shape` set: the shape error
    QTest::addColumn<bool>("shape");

    QTest::newRow("reverse order is sorted")
        << QByteArray(R"({"data":[{"id":"c"},{"id":"b"},{"id":"a"}]})") << QStringList {"a", "b", "c"} << false;
    // Only a string counts as an id; an object without one is dropped and the rest of the list
    // stands.
    QTest::newRow("missing or numeric id skipped")
        << QByteArray(R"({"data":[{"id":"m2"},{"name":"x"},{"id":7},{"id":null},{"id":"m1"}]})")
        << QStringList {"m1", "m2"} << false;
    // An empty string is still a string, so it is not treated as missing, and it sorts first.
    QTest::newRow("empty id kept") << QByteArray(R"({"data":[{"id":"a"},{"id":""}]})") << QStringList {"", "a"}
                                   << false;
    QTest::newRow("duplicates kept") << QByteArray(R"({"data":[{"id":"b"},{"id":"a"},{"id":"b"}]})")
                                     << QStringList {"a", "b", "b"} << false;
    // An empty array is a valid answer with no models, unlike a body without "data", which is an
    // error.
    QTest::newRow("empty list") << QByteArray(R"({"object":"list","data":[]})") << QStringList {} << false;
    // The order goes by character value and ignores language and case rules: "4" is 0x34, "G"
    // 0x47, "Z" 0x5A, "a" 0x61 and "g" 0x67.
    QTest::newRow("digits, upper case, lower case")
        << QByteArray(R"({"data":[{"id":"gpt"},{"id":"Zeta"},{"id":"4o"},{"id":"GPT"},{"id":"alpha"}]})")
        << QStringList {"4o", "GPT", "Zeta", "alpha", "gpt"} << false;
    // U+FF21 sorts before U+1F600 by scalar value, though not by UTF-16 code unit.
    QTest::newRow("scalar order beyond the BMP")
        << QString::fromUtf8(R"({"data":[{"id":"😀"},{"id":"Ａ"}]})").toUtf8() << QStringList {"Ａ", "😀"} << false;
    // "e" + combining acute composes to U+00E9, which sorts after "f".
    QTest::newRow("compared after composition") << QByteArray(R"({"data":[{"id":"e\u0301x"},{"id":"f"}]})")
                                                << QStringList {"f", QString::fromUtf8("e\u0301x")} << false;
    QTest::newRow("bare array") << QByteArray(R"([{"id":"a"}])") << QStringList {} << true;
    QTest::newRow("no data") << QByteArray(R"({"models":[{"id":"a"}]})") << QStringList {} << true;
    QTest::newRow("data not an array") << QByteArray(R"({"data":{"id":"a"}})") << QStringList {} << true;
    // One entry that is not an object spoils the whole list, although an object with an unusable
    // id is merely skipped.
    QTest::newRow("data holds a non-object") << QByteArray(R"({"data":[{"id":"a"},"b"]})") << QStringList {} << true;
    QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << QStringList {} << true;
    QTest::newRow("empty body") << QByteArray() << QStringList {} << true;
}

void TestModelsService::parseModels()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    QFETCH(bool, shape);

    // The result holds either ids or an error. std::get throws on the wrong alternative, so an
    // error can't pass for an empty list.
    const auto result = ModelList::parse(body);
    if (shape) {
        QCOMPARE(std::get<ModelsFetchError>(result), shapeError);
        QCOMPARE(std::get<ModelsFetchError>(result).description(),
                 "Could not parse the provider response: Unexpected /models response shape");
    } else {
        QCOMPARE(std::get<QStringList>(result), ids);
    }
}

void TestModelsService::fetchesRecordedLists_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("file");
    // Text added to the base URL. The request must still go to /v1/models, so a trailing slash may
    // not be doubled and trailing white space has to be dropped.
    QTest::addColumn<QString>("baseSuffix");

    QTest::newRow("openai") << ProviderWire::openAI << "openai-models.json"
                            << "";
    QTest::newRow("groq, trailing slash") << ProviderWire::openAI << "groq-models.json"
                                          << "/";
    QTest::newRow("anthropic first page") << ProviderWire::anthropic << "anthropic-models-p1.json"
                                          << "/ \n";
}

void TestModelsService::fetchesRecordedLists()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, file);
    QFETCH(QString, baseSuffix);
    ProviderServer server;
    server.setModelsReply(ServerReply::fixture(fixture(file)));
    Provider provider = server.provider(wire, "sk-models");
    provider.baseURL += baseSuffix;

    ModelsFetch *fetch = ModelsService(&m_network).fetchModels(provider, this);
    Outcome outcome(fetch);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.ends, 1, waitMs);

    QFile bytes(fixture(file));
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    // The expected ids are read with Qt's JSON classes, so the parser is not measured against
    // itself. std::sort compares UTF-16 code units, which agrees with the parser's order for ASCII
    // ids.
    QStringList expected;
    for (const QJsonValue &model : QJsonDocument::fromJson(bytes.readAll()).object().value("data").toArray())
        expected.append(model.toObject().value("id").toString());
    std::sort(expected.begin(), expected.end()); // these ids are ASCII
    // Empty if the fetch failed. This check returns from the test before the optional is
    // dereferenced below.
    QVERIFY(outcome.models);
    QCOMPARE(*outcome.models, expected);

    // value(0) yields a default request when the server saw none, so the comparisons below fail
    // instead of an index going out of range.
    const RecordedRequest request = server.requests().value(0);
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.target, "/v1/models");
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.hasHeader("Content-Type"));
    // The key travels in one header per wire: as a bearer token for openAI, bare in x-api-key for
    // anthropic, which must not send Authorization as well.
    if (wire == ProviderWire::openAI) {
        QCOMPARE(request.header("Authorization"), "Bearer sk-models");
    } else {
        QCOMPARE(request.header("x-api-key"), "sk-models");
        QCOMPARE(request.header("anthropic-version"), "2023-06-01");
        QVERIFY(!request.hasHeader("Authorization"));
    }
}

void TestModelsService::fails_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("baseURL"); // "server": the test server's
    QTest::addColumn<std::optional<ServerReply>>("reply");
    QTest::addColumn<std::optional<ModelsFetchError>>("expected"); // none: a transport error
    QTest::addColumn<QString>("description"); // what the user reads

    QFile page(fixture("html-404.html"));
    page.open(QIODevice::ReadOnly);
    const QByteArray html = page.readAll();
    // Besides filling the column, an empty reply tells fails() that no request may reach the
    // server.
    const std::optional<ServerReply> noReply;

    // Both settings are empty, and the error names the key, so the key is checked first.
    QTest::newRow("empty key before empty base URL")
        << ""
        << "" << noReply << std::optional(ModelsFetchError::missingAPIKey())
        << "No API key set for this provider. Open Settings and paste your key.";
    QTest::newRow("blank base URL") << "k"
                                    << "  " << noReply << std::optional(ModelsFetchError::invalidBaseURL())
                                    << "The provider Base URL is empty or invalid.";
    // No HTTP exchange took place, so -1 stands where the status code would be.
    QTest::newRow("not HTTP") << "k"
                              << "ftp://127.0.0.1/v1" << noReply
                              << std::optional(ModelsFetchError::http(-1, "No HTTP response"))
                              << "Provider returned HTTP -1: No HTTP response";
    // The error keeps the full page, and only its description is shortened to the title.
    QTest::newRow("404 page: its title read, the whole page kept")
        << "k"
        << "server" << std::optional(ServerReply::status(404, html, "text/html"))
        << std::optional(ModelsFetchError::http(404, QString::fromUtf8(html)))
        << "Provider returned HTTP 404: 404 Not Found";
    QTest::newRow("401") << "k"
                         << "server" << std::optional(ServerReply::status(401, "{\n  \"error\": \"invalid key\"\n}\n"))
                         << std::optional(ModelsFetchError::http(401, "{\n  \"error\": \"invalid key\"\n}\n"))
                         << "Provider returned HTTP 401: {\n  \"error\": \"invalid key\"\n}\n";
    // The bytes FF and FE can't occur in UTF-8. The body then counts as empty, while the status is
    // still reported.
    QTest::newRow("error body not UTF-8")
        << "k"
        << "server" << std::optional(ServerReply::status(500, "bad \xff\xfe bytes", "text/plain"))
        << std::optional(ModelsFetchError::http(500, "")) << "Provider returned HTTP 500: ";
    QTest::newRow("bare array") << "k"
                                << "server" << std::optional(ServerReply::json(R"([{"id":"a"}])"))
                                << std::optional(shapeError)
                                << "Could not parse the provider response: Unexpected /models response shape";
    // The exact error comes from the network layer, so only its kind is checked and the empty
    // description is not compared.
    QTest::newRow("dropped mid-body") << "k"
                                      << "server"
                                      << std::optional(
                                             ServerReply::json(R"({"data":[{"id":"a"},)").withDelay(100).thenDrop())
                                      << std::optional<ModelsFetchError>() << "";
    QTest::newRow("refused connection") << "k"
                                        << "refused" << noReply << std::optional<ModelsFetchError>() << "";

    // A millisecond between pieces: the server shares the client's thread.
    const QByteArray filler(64 * 1024, ' ');
    // At 64 KiB a piece, 8 MiB is 128 pieces, so the 129th goes over the limit.
    const QString tooLong = QStringLiteral("The model list is too long (over 8 MiB).");
    QTest::newRow("list that never ends")
        << "k"
        << "server" << std::optional(ServerReply::endless(200, filler, "application/json").withDelay(1))
        << std::optional(ModelsFetchError::listTooLong()) << tooLong;
    // The limit covers error bodies too, and going over it replaces the HTTP 500 error.
    QTest::newRow("error page that never ends")
        << "k"
        << "server" << std::optional(ServerReply::endless(500, filler).withDelay(1))
        << std::optional(ModelsFetchError::listTooLong()) << tooLong;
    // Plain JSON labelled as gzip: the status is fine, but unpacking fails, which is reported as a
    // transport error.
    QTest::newRow("compressed body that is not")
        << "k"
        << "server" << std::optional(ServerReply::models({"a"}).withHeader("Content-Encoding", "gzip"))
        << std::optional(ModelsFetchError::transport(QNetworkReply::UnknownContentError, "Decompression failed"))
        << "Decompression failed";
    // The base URL is valid in these rows, so the key alone must stop the fetch before it sends
    // anything.
    for (const ApiKeyCases::Case &c : ApiKeyCases::refused()) {
        QTest::addRow("key with %s", c.name)
            << c.key << "server" << noReply << std::optional(ModelsFetchError::invalidAPIKey())
            << "The API key contains characters that cannot be sent. Open Settings and paste your key again.";
    }
}

// Every failure arrives from the event loop, after the caller connected.
void TestModelsService::fails()
{
    QFETCH(QString, key);
    QFETCH(QString, baseURL);
    QFETCH(std::optional<ServerReply>, reply);
    QFETCH(std::optional<ModelsFetchError>, expected);
    QFETCH(QString, description);
    ProviderServer server;
    if (reply)
        server.setModelsReply(*reply);
    Provider provider = server.provider(ProviderWire::openAI, key);
    if (baseURL == QLatin1String("refused")) {
        // Port 0 lets the system pick a free port. The probe closes at the end of this block,
        // leaving a port where a connection should be refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        provider.baseURL = QStringLiteral("http://127.0.0.1:%1/v1").arg(probe.serverPort());
    } else if (baseURL != QLatin1String("server")) {
        provider.baseURL = baseURL;
    }

    ModelsFetch *fetch = ModelsService(&m_network).fetchModels(provider, this);
    // Holds even for a key refused at once. Had the fetch ended inside the call, its signal would
    // have gone out before the Outcome was connected.
    QVERIFY(!fetch->hasEnded());
    Outcome outcome(fetch);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.ends, 1, waitMs);
    QVERIFY(outcome.error);
    if (expected) {
        QCOMPARE(*outcome.error, *expected);
        QCOMPARE(outcome.error->description(), description);
    } else {
        QCOMPARE(outcome.error->kind, ModelsFetchError::Kind::transport);
        QVERIFY(!outcome.error->description().isEmpty());
    }
    if (!reply)
        QCOMPARE(server.requests().size(), 0);
    // An endless reply stops only when its connection goes, so this shows that a fetch which gave
    // up has let go of it.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
}

void TestModelsService::cancelEmitsNothing()
{
    ProviderServer server;
    // A reply without a body piece that does not finish, so the fetch is still running when it is
    // cancelled.
    server.setModelsReply(ServerReply::generated([](qsizetype) { return std::optional<QByteArray>(); }).thenHang());
    ModelsFetch *fetch = ModelsService(&m_network).fetchModels(server.provider(ProviderWire::openAI), this);
    Outcome outcome(fetch);
    // Cancelling only after the request has arrived tests a fetch in flight, not one that has yet
    // to start.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, waitMs);

    fetch->cancel();
    QVERIFY(fetch->hasEnded());
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, waitMs);
    // Gives a signal that is still queued the time to arrive before the count is checked.
    QTest::qWait(20);
    QCOMPARE(outcome.ends, 0);
}

QTEST_GUILESS_MAIN(TestModelsService)
#include "tst_modelsservice.moc"
