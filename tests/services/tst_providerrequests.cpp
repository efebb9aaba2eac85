/*
 * Checks what chat and model-list requests carry, which proxy they take and which settings stop
 * them. The sending tests go through chatAndList, which prepares both replies on a local
 * ProviderServer, runs a chat turn and a list fetch at the same time and returns the requests the
 * server recorded. The refusing tests look for an error, and those that start a stream also check
 * that the server received nothing. Most share one network access manager; the system-proxy test
 * makes its own and changes process-wide settings, which it must restore.
 */
#include "httpproxy.h"
#include "model/extraheaders.h"
#include "providerserver.h"
#include "services/chatrequest.h"
#include "services/chatservice.h"
#include "services/modelsservice.h"
#include "services/systemproxyfactory.h"
#include "streamrecorder.h"
#include "wirelines.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QTest>

Q_DECLARE_METATYPE(ProviderWire)

namespace {

// The longest wait for a chat turn and a list fetch together; a passing test goes on as soon as
// both have ended.
constexpr int waitMs = 30000;

// One chat turn and one model-list fetch to the provider; the requests the server recorded.
QList<RecordedRequest> chatAndList(QNetworkAccessManager *network, ProviderServer &server, const Provider &provider,
                                   StreamRecorder **recorder = nullptr)
{
    // Both replies are set before either request starts, since the two run side by side and may
    // arrive in either order.
    server.setChatReply(provider.wire, ServerReply::sse(WireLines::reply(provider.wire, {"Hi"})));
    server.setModelsReply(ServerReply::models({"a", "b"}));
    ChatStream *stream = ChatService(network).stream(provider, {ChatMessage::make(ChatRole::user, "hello")});
    auto *recorded = new StreamRecorder(stream);
    // The recorder becomes the stream's parent, so deleting the recorder deletes the stream too.
    stream->setParent(recorded);
    ModelsFetch *fetch = ModelsService(network).fetchModels(provider, recorded);
    bool listed = false;
    QObject::connect(fetch, &ModelsFetch::finished, recorded, [&listed] { listed = true; });
    // A failure sets the flag as well, so the wait below ends at once, and the warning tells why a
    // later comparison fails.
    QObject::connect(fetch, &ModelsFetch::failed, recorded, [&listed](const ModelsFetchError &error) {
        qWarning("model list failed: %s", qPrintable(error.description()));
        listed = true;
    });
    // The QTRY macros return without a value and so can't be used in this function. A timeout only
    // warns here, and the caller's own checks have to fail.
    if (!QTest::qWaitFor([&] { return recorded->hasEnded() && listed; }, waitMs))
        qWarning("chat or model list did not end");
    // A caller that asks for the recorder owns it and must delete it after reading the result;
    // otherwise it is deleted here.
    if (recorder)
        *recorder = recorded;
    else
        delete recorded;
    return server.requests();
}

} // namespace

class TestProviderRequests : public QObject
{
    Q_OBJECT
    QNetworkAccessManager m_network;

private slots:
    // What reaches the server, on both wires and both endpoints: the key headers only for a
    // provider that takes a key, and the extra headers always.
    void headersThatArrive_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::addColumn<bool>("noKey");
        QTest::addColumn<QString>("key");
        for (ProviderWire wire : {ProviderWire::openAI, ProviderWire::anthropic}) {
            const QByteArray name = Wire::rawValue(wire).toLatin1();
            QTest::newRow(name + " with key") << wire << false << "sk-test";
            QTest::newRow(name + " no key needed") << wire << true << "";
            // A key left from earlier settings must not be sent once the provider is marked as
            // needing none.
            QTest::newRow(name + " no key needed, one left over") << wire << true << "sk-stale";
        }
    }

    void headersThatArrive()
    {
        QFETCH(ProviderWire, wire);
        QFETCH(bool, noKey);
        QFETCH(QString, key);
        ProviderServer server;
        Provider provider = server.provider(wire, key);
        provider.noKey = noKey;
        provider.headers = {{"HTTP-Referer", "https://orvane.example"}, {"X-Title", "Orvane ✓"}};
        StreamRecorder *recorder = nullptr;
        const QList<RecordedRequest> requests = chatAndList(&m_network, server, provider, &recorder);
        QCOMPARE(recorder->end(), StreamRecorder::End::finished);
        QCOMPARE(recorder->text(), QStringLiteral("Hi"));
        // The recorder belongs to this test, and its end and text have been read by now.
        delete recorder;
        QCOMPARE(requests.size(), 2);
        // The same rules hold for the chat request and the list request, so every check runs on
        // both.
        for (const RecordedRequest &request : requests) {
            QCOMPARE(request.header("HTTP-Referer"), QByteArray("https://orvane.example"));
            // A header value travels as UTF-8: the check mark U+2713 arrives as the three bytes E2
            // 9C 93.
            QCOMPARE(request.header("X-Title"), QString("Orvane ✓").toUtf8());
            // At most one key header is present. With anthropic and a key it is x-api-key alone,
            // and with noKey set it is neither.
            QCOMPARE(request.hasHeader("Authorization"), wire == ProviderWire::openAI && !noKey);
            QCOMPARE(request.hasHeader("x-api-key"), wire == ProviderWire::anthropic && !noKey);
            if (!noKey)
                QCOMPARE(request.header(wire == ProviderWire::openAI ? "Authorization" : "x-api-key"),
                         (wire == ProviderWire::openAI ? "Bearer " : "") + key.toUtf8());
            // The version header depends on the wire alone, so it is sent without a key too.
            QCOMPARE(request.hasHeader("anthropic-version"), wire == ProviderWire::anthropic);
        }
    }

    void aKeyIsStillRequiredUnlessMarkedNoKey()
    {
        ProviderServer server;
        ChatStream *stream = ChatService(&m_network)
                                 .stream(server.provider(ProviderWire::openAI, ""),
                                         {ChatMessage::make(ChatRole::user, "hello")}, this);
        StreamRecorder recorder(stream);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
        // The key is empty and noKey was not set, so the stream ends with this error and the
        // server sees no request.
        QCOMPARE(*recorder.error(), ChatServiceError::missingAPIKey());
        QCOMPARE(server.requests().size(), 0);
    }

    void refusedHeaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // True where the header may be sent. The refused rows cover headers the app sets itself,
        // malformed names and control characters in values.
        QTest::addColumn<bool>("sendable");
        QTest::newRow("plain") << "X-Title"
                               << "Orvane" << true;
        QTest::newRow("empty value") << "X-Empty"
                                     << "" << true;
        // These punctuation marks are all allowed in an HTTP header name, so a check for letters,
        // digits and hyphens would be too strict.
        QTest::newRow("token marks") << "X.a_b~c!#$%&'*+^`|"
                                     << "v" << true;
        QTest::newRow("Authorization") << "Authorization"
                                       << "Bearer other" << false;
        // Header names ignore case, so a reserved name has to be refused in any spelling.
        QTest::newRow("authorization lower case") << "authorization"
                                                  << "x" << false;
        QTest::newRow("x-api-key any case") << "X-Api-Key"
                                            << "x" << false;
        QTest::newRow("Host") << "HOST"
                              << "evil.example" << false;
        QTest::newRow("Content-Length") << "content-length"
                                        << "0" << false;
        QTest::newRow("empty name") << ""
                                    << "v" << false;
        QTest::newRow("space in name") << "X Title"
                                       << "v" << false;
        QTest::newRow("colon in name") << "X-A:B"
                                       << "v" << false;
        // A line break would end this header and let the rest of the value pass as a header of its
        // own.
        QTest::newRow("line break in value") << "X-Title"
                                             << "a\r\nHost: evil" << false;
        // Built from a QChar because a literal "\0" would become an empty string, and an empty
        // value is allowed.
        QTest::newRow("NUL in value") << "X-Title" << QString(QChar(0)) << false;
        QTest::newRow("DEL in name") << "X-\x7f"
                                     << "v" << false;
        QTest::newRow("C1 in value") << "X-Title" << QString(QChar(0x85)) << false;
        QTest::newRow("tab in value") << "X-Title"
                                      << "a\tb" << false;
        // Names must be ASCII, although values may hold other characters, as headersThatArrive
        // shows.
        QTest::newRow("non-ASCII name") << "X-Tïtle"
                                        << "v" << false;
    }

    // A header that may not be sent is named by the check and stops both requests before
    // anything goes out.
    void refusedHeaders()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, sendable);
        // An empty text from the check means the header may be sent.
        QCOMPARE(ExtraHeader::problem(name, value).isEmpty(), sendable);
        if (sendable)
            return;
        ProviderServer server;
        Provider provider = server.provider(ProviderWire::openAI);
        provider.headers = {{name, value}};
        // The requests are only built here, not sent, so the refusal is seen where each one is put
        // together.
        const auto request = ChatRequest::makeRequest(provider, {}, provider.apiKey);
        QVERIFY(std::holds_alternative<ChatServiceError>(request));
        QCOMPARE(std::get<ChatServiceError>(request).kind, ChatServiceError::Kind::invalidSettings);
        const auto list = ModelsService::makeRequest(provider);
        QVERIFY(std::holds_alternative<ModelsFetchError>(list));
        QCOMPARE(std::get<ModelsFetchError>(list).kind, ModelsFetchError::Kind::invalidSettings);
        QVERIFY(std::get<ModelsFetchError>(list).description().contains(ExtraHeader::problem(name, value)));
    }

    // A provider's own proxy carries both requests, its credentials with them; the server gets
    // them as if sent directly.
    void requestsGoThroughTheProvidersProxy_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::addColumn<QString>("credentials");
        QTest::newRow("openAI") << ProviderWire::openAI << "";
        // The password is p@ss. Its @ is percent-encoded because a bare one would be read as the
        // end of the credentials in the proxy address.
        QTest::newRow("anthropic with credentials") << ProviderWire::anthropic << "me:p%40ss";
    }

    void requestsGoThroughTheProvidersProxy()
    {
        QFETCH(ProviderWire, wire);
        QFETCH(QString, credentials);
        ProviderServer server;
        HttpProxy proxy;
        if (!credentials.isEmpty())
            proxy.requireCredentials(QUrl::fromPercentEncoding(credentials.toUtf8()).toUtf8());
        Provider provider = server.provider(wire);
        provider.proxy = proxy.address(credentials);
        StreamRecorder *recorder = nullptr;
        const QList<RecordedRequest> requests = chatAndList(&m_network, server, provider, &recorder);
        QVERIFY2(recorder->end() == StreamRecorder::End::finished,
                 qPrintable(recorder->error() ? recorder->error()->description() : QString()));
        QCOMPARE(recorder->text(), QStringLiteral("Hi"));
        delete recorder;
        QCOMPARE(requests.size(), 2);
        QStringList targets;
        // A client may first ask without credentials and repeat the request once the proxy demands
        // them. With credentials set, only the requests that carried them are counted, so such a
        // first try doesn't add a target.
        for (const HttpProxy::Seen &seen : proxy.seen()) {
            if (credentials.isEmpty() || !seen.proxyAuthorization.isNull())
                targets.append(QString::fromLatin1(seen.target));
        }
        // The two requests may reach the proxy in either order, so both lists are sorted before
        // they are compared.
        targets.sort();
        // A proxy is asked for the full URL, not just the path, so the targets are absolute.
        QStringList expected {server.url("/v1/models"), server.url(ProviderServer::chatPath(wire))};
        expected.sort();
        QCOMPARE(targets, expected);
        // The proxy's credentials are meant for the proxy alone and must not be passed on to the
        // provider.
        for (const RecordedRequest &request : requests)
            QVERIFY(!request.hasHeader("Proxy-Authorization"));
    }

    // Without a proxy of its own a provider goes the way the system says; here the environment.
    void theSystemProxyIsUsedByDefault_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("http_proxy") << QByteArray("http_proxy");
        QTest::newRow("all_proxy") << QByteArray("all_proxy");
    }

    void theSystemProxyIsUsedByDefault()
    {
        QFETCH(QByteArray, variable);
        ProviderServer server;
        HttpProxy proxy;
        // The host name used below does not resolve, so the proxy has to connect to this computer
        // whatever name it is asked for.
        proxy.sendEverythingToLoopback();
        qputenv(variable.constData(), proxy.address().toUtf8());
        // Qt takes ownership of the factory and applies it to the whole process; setting nullptr
        // below deletes it.
        QNetworkProxyFactory::setApplicationProxyFactory(new SystemProxyFactory);
        QNetworkAccessManager network;
        Provider provider = server.provider(ProviderWire::openAI);
        // The .invalid domain is reserved and does not resolve, so a request can succeed only
        // through the proxy. A loopback address would not do, as those are exempt from the system
        // proxy.
        provider.baseURL = QStringLiteral("http://provider.invalid:%1/v1").arg(server.port());
        const QList<RecordedRequest> requests = chatAndList(&network, server, provider);
        // The factory and the variable are cleared before the comparisons, because a failing one
        // returns at once and would leave them set for later tests.
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        qunsetenv(variable.constData());
        QCOMPARE(requests.size(), 2);
        QCOMPARE(proxy.seen().size(), 2);
    }

    void noProxyExempts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("noProxy");
        QTest::addColumn<bool>("exempted");
        QTest::newRow("unset") << "api.example.com"
                               << "" << false;
        // Entries are separated by commas, and the space after a comma is ignored.
        QTest::newRow("the name") << "api.example.com"
                                  << "localhost, api.example.com" << true;
        QTest::newRow("a domain") << "api.example.com"
                                  << "example.com" << true;
        // Case and a leading dot make no difference.
        QTest::newRow("a dotted domain") << "API.Example.com"
                                         << ".example.com" << true;
        // The name ends in the same letters, but a domain matches only after a dot:
        // api.example.com is exempt, notexample.com is not.
        QTest::newRow("only a suffix of the name") << "notexample.com"
                                                   << "example.com" << false;
        // Loopback hosts bypass the proxy even when the list is empty.
        QTest::newRow("this computer") << "127.0.0.1"
                                       << "" << true;
        QTest::newRow("localhost") << "localhost"
                                   << "" << true;
        QTest::newRow("everything") << "api.example.com"
                                    << "*" << true;
    }

    void noProxyExempts()
    {
        QFETCH(QString, host);
        QFETCH(QString, noProxy);
        QFETCH(bool, exempted);
        QCOMPARE(SystemProxyFactory::exempted(host, noProxy), exempted);
    }

    void anUnusableProxySendsNothing()
    {
        ProviderServer server;
        Provider provider = server.provider(ProviderWire::openAI);
        // An unsupported proxy scheme has to fail the request. Falling back to a direct connection
        // would go around the proxy the user asked for.
        provider.proxy = QStringLiteral("gopher://127.0.0.1:70");
        ChatStream *stream
            = ChatService(&m_network).stream(provider, {ChatMessage::make(ChatRole::user, "hello")}, this);
        StreamRecorder recorder(stream);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.hasEnded(), waitMs);
        QCOMPARE(recorder.error()->kind, ChatServiceError::Kind::invalidSettings);
        // The message shows an address form that would be accepted, so the user can correct the
        // setting.
        QVERIFY(recorder.error()->description().contains("socks5://host:port"));
        QCOMPARE(server.requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProviderRequests)
#include "tst_providerrequests.moc"
