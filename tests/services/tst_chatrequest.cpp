/*
 * Checks the request that ChatRequest::makeRequest builds from a provider, a message list and a
 * key, without sending it. Three table-driven tests take one part each: the URL made from the base
 * URL, the raw headers and the JSON body. makeRequest returns either a request or an error. The
 * endpoint test looks at both outcomes, while the other two go through build, which accepts only a
 * request.
 */
#include "services/chatrequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Test table columns store their values in QVariant, which needs the type registered. The macro
// has to stand at global scope, ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(ProviderWire)
Q_DECLARE_METATYPE(ChatMessages)

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Leaves the provider's own apiKey unset, because makeRequest takes the key as a separate
// argument.
Provider provider(ProviderWire wire, const QString &baseURL, const QString &model = QStringLiteral("gpt-test"))
{
    Provider provider;
    provider.wire = wire;
    provider.baseURL = baseURL;
    provider.model = model;
    return provider;
}

ChatMessage message(ChatRole role, const QString &content)
{
    return ChatMessage::make(role, content);
}

// Holds just these two keys. The body is compared as a whole object, so an id or a usage slipping
// into a sent message would fail the test.
QJsonObject wireMessage(const char *role, const QString &content)
{
    return {{"role", role}, {"content", content}};
}

// For cases where an error is not expected. It ends the program with the error's description,
// since a function that returns a value cannot use QVERIFY.
ChatRequest build(const Provider &provider, const ChatMessages &messages, const QString &key)
{
    auto result = ChatRequest::makeRequest(provider, messages, key);
    if (auto *error = std::get_if<ChatServiceError>(&result))
        qFatal("unexpected error: %s", qPrintable(error->description()));
    return std::get<ChatRequest>(result);
}

} // namespace

class TestChatRequest : public QObject
{
    Q_OBJECT
private slots:
    void endpoint_data();
    void endpoint();
    void headers_data();
    void headers();
    void body_data();
    void body();
};

void TestChatRequest::endpoint_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("baseURL");
    QTest::addColumn<QString>("url"); // empty: invalidBaseURL

    const auto openAI = ProviderWire::openAI;
    QTest::newRow("bare") << openAI << "https://api.example.com/v1"
                          << "https://api.example.com/v1/chat/completions";
    // Outer white space goes first, which leaves ".../v1/", and then the one slash at the end
    // goes, so the path is joined with a single slash.
    QTest::newRow("spaces and one slash") << openAI << "  https://api.example.com/v1/ \t"
                                          << "https://api.example.com/v1/chat/completions";
    // Trimming must cover Unicode spaces too, here a no-break space and a line separator, as
    // pasted text may contain them.
    QTest::newRow("line breaks and unicode spaces")
        << openAI << QString::fromUtf8("\n\u00A0https://api.example.com/v1\u2028\r\n")
        << "https://api.example.com/v1/chat/completions";
    // Only one slash is taken off: "v1//" becomes "v1/", and adding "/chat/completions" brings the
    // double slash back.
    QTest::newRow("two slashes keep one") << openAI << "https://api.example.com/v1//"
                                          << "https://api.example.com/v1//chat/completions";
    QTest::newRow("anthropic") << ProviderWire::anthropic << "https://api.example.com/v1/"
                               << "https://api.example.com/v1/messages";
    // Plain http and an explicit port are accepted, as servers on the local machine need.
    QTest::newRow("port and plain http") << openAI << "http://127.0.0.1:11434/v1"
                                         << "http://127.0.0.1:11434/v1/chat/completions";
    QTest::newRow("empty") << openAI << ""
                           << "";
    QTest::newRow("only spaces") << openAI << "   \t\n "
                                 << "";
    // Trimming leaves "/" and dropping the slash leaves nothing, so this must end as an invalid
    // URL just like the empty row.
    QTest::newRow("only a slash") << openAI << " / "
                                  << "";
    QTest::newRow("no scheme") << openAI << "api.example.com/v1"
                               << "";
    // QUrl reads "localhost" as the scheme and "8080/v1" as the path. A check for a scheme alone
    // would let this pass; the missing host gives it away.
    QTest::newRow("host taken for a scheme") << openAI << "localhost:8080/v1"
                                             << "";
    // The opposite case: the scheme is fine but the host is empty.
    QTest::newRow("no host") << openAI << "http:///v1"
                             << "";
    QTest::newRow("space inside") << openAI << "https://api.exa mple.com/v1"
                                  << "";
}

// Passes no messages, since an empty list is no error and has no bearing on the URL.
void TestChatRequest::endpoint()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, baseURL);
    QFETCH(QString, url);

    const auto result = ChatRequest::makeRequest(provider(wire, baseURL), {}, QStringLiteral("k"));
    if (url.isEmpty()) {
        QVERIFY(std::holds_alternative<ChatServiceError>(result));
        QCOMPARE(std::get<ChatServiceError>(result), ChatServiceError::invalidBaseURL());
        QCOMPARE(std::get<ChatServiceError>(result).description(),
                 QStringLiteral("The provider Base URL is empty or invalid."));
        // The variant holds an error here, so reading it as a ChatRequest further down would
        // throw.
        return;
    }
    QVERIFY(std::holds_alternative<ChatRequest>(result));
    const QNetworkRequest request = std::get<ChatRequest>(result).request;
    QCOMPARE(request.url().toString(), url);
    // Milliseconds. Qt's transfer timeout runs out when no bytes move for that long, so a long
    // reply that keeps arriving is not cut off.
    QCOMPARE(request.transferTimeout(), 60000);
    // The request carries the key in a header, so a redirect may be followed only to the same
    // scheme, host and port.
    QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::SameOriginRedirectPolicy));
}

// The anthropic row has no Authorization header and the openAI row has no x-api-key. As the lists
// are compared whole, a key sent in both places would fail.
void TestChatRequest::headers_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Headers>("expected");

    QTest::newRow("openAI") << ProviderWire::openAI << "sk-test"
                            << Headers {{"Content-Type", "application/json"}, {"Authorization", "Bearer sk-test"}};
    QTest::newRow("anthropic") << ProviderWire::anthropic << "sk-ant"
                               << Headers {{"Content-Type", "application/json"},
                                           {"x-api-key", "sk-ant"},
                                           {"anthropic-version", "2023-06-01"}};
    // The expected value has two spaces after "Bearer": one is the separator and the other is the
    // key's own first character.
    QTest::newRow("key sent untrimmed") << ProviderWire::openAI << " sk spaced "
                                        << Headers {{"Content-Type", "application/json"},
                                                    {"Authorization", "Bearer  sk spaced "}};
}

// Exactly these headers, in this order.
void TestChatRequest::headers()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, key);
    QFETCH(Headers, expected);

    const QNetworkRequest request = build(provider(wire, "https://api.example.com/v1"), {}, key).request;
    Headers got;
    // rawHeaderList names the headers set on the request itself. Those that the network layer adds
    // on sending, such as Host, are not in it.
    for (const QByteArray &name : request.rawHeaderList())
        got.append({name, request.rawHeader(name)});
    QCOMPARE(got, expected);
}

void TestChatRequest::body_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("model");
    QTest::addColumn<ChatMessages>("messages");
    QTest::addColumn<QJsonObject>("expected");

    // Asks the provider to report token counts in the stream. The anthropic rows have no such key.
    const QJsonObject streamOptions {{"include_usage", true}};
    QTest::newRow("openAI system then user")
        << ProviderWire::openAI << "gpt-4o"
        << ChatMessages {message(ChatRole::system, "Be brief."), message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "gpt-4o"},
                        {"stream", true},
                        {"stream_options", streamOptions},
                        {"messages", QJsonArray {wireMessage("system", "Be brief."), wireMessage("user", "Hi")}}};
    // The openAI wire keeps system messages where they stand, even in the middle, and leaves the
    // space and line feed in " d\n" alone.
    QTest::newRow("openAI keeps every role in place")
        << ProviderWire::openAI << "m"
        << ChatMessages {message(ChatRole::user, "a"), message(ChatRole::assistant, "b"),
                         message(ChatRole::system, "c"), message(ChatRole::user, " d\n")}
        << QJsonObject {{"model", "m"},
                        {"stream", true},
                        {"stream_options", streamOptions},
                        {"messages",
                         QJsonArray {wireMessage("user", "a"), wireMessage("assistant", "b"),
                                     wireMessage("system", "c"), wireMessage("user", " d\n")}}};
    // The builder does not judge the model or the list: an empty model is sent as an empty string,
    // and no messages as an empty array, not a missing key.
    QTest::newRow("openAI empty model and no messages")
        << ProviderWire::openAI << "" << ChatMessages {}
        << QJsonObject {
               {"model", ""}, {"stream", true}, {"stream_options", streamOptions}, {"messages", QJsonArray {}}};
    // System messages leave the list and become one top-level text joined by a blank line. The
    // remaining messages keep their order.
    QTest::newRow("anthropic joins system texts")
        << ProviderWire::anthropic << "claude"
        << ChatMessages {message(ChatRole::system, "One."), message(ChatRole::user, "Hi"),
                         message(ChatRole::system, "Two."), message(ChatRole::assistant, "Hello")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"system", "One.\n\nTwo."},
                        {"messages", QJsonArray {wireMessage("user", "Hi"), wireMessage("assistant", "Hello")}}};
    // Without a system message the key is absent, not empty.
    QTest::newRow("anthropic without system")
        << ProviderWire::anthropic << "claude" << ChatMessages {message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"messages", QJsonArray {wireMessage("user", "Hi")}}};
    // Joining a single empty text gives an empty string, and then the key is left out.
    QTest::newRow("anthropic one empty system is left out")
        << ProviderWire::anthropic << "claude"
        << ChatMessages {message(ChatRole::system, ""), message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"messages", QJsonArray {wireMessage("user", "Hi")}}};
    // Two empty texts with the separator between them give "\n\n", which is not empty, so the key
    // stays. The joined text decides, not its parts.
    QTest::newRow("anthropic two empty systems give two line feeds")
        << ProviderWire::anthropic << ""
        << ChatMessages {message(ChatRole::system, ""), message(ChatRole::system, ""), message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", ""},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"system", "\n\n"},
                        {"messages", QJsonArray {wireMessage("user", "Hi")}}};
}

void TestChatRequest::body()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, model);
    QFETCH(ChatMessages, messages);
    QFETCH(QJsonObject, expected);

    const QByteArray body = build(provider(wire, "https://api.example.com/v1", model), messages, "k").body;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Comparing objects ignores the order of keys, but the order inside the messages array still
    // counts.
    QCOMPARE(document.object(), expected);
    // A line feed inside a message is written as an escape sequence in JSON, so a raw one could
    // come only from indented output.
    QVERIFY2(!body.contains('\n'), "compact output");
    // The comparison above sees only the number's value. This looks at the text itself, where a
    // form such as 4.096e3 would fail though it parses to the same value.
    if (wire == ProviderWire::anthropic)
        QVERIFY2(body.contains("\"max_tokens\":4096"), "max_tokens is the integer 4096");
}

// There is no application object, so tests added here cannot rely on an event loop or on network
// access.
QTEST_APPLESS_MAIN(TestChatRequest)
#include "tst_chatrequest.moc"
