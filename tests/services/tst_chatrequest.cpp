/*
 * Tests how a chat request is built for the two provider wires, OpenAI's and Anthropic's: address,
 * headers and JSON body. ChatRequest::makeRequest turns a provider, messages, key, settings and
 * attachment parts into either a ChatRequest or a ChatServiceError, and the tests look into that
 * result without sending it. Cases that must succeed mostly go through the helper build, while
 * those that expect a refusal or pass attachments call makeRequest themselves. Bodies are parsed
 * back and compared as JSON, so the order of keys doesn't matter but a key too many or too few
 * fails.
 */
#include "services/chatrequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Lets the type be a column of a data table, whose values are stored as QVariant.
Q_DECLARE_METATYPE(ProviderWire)
Q_DECLARE_METATYPE(ChatMessages)
Q_DECLARE_METATYPE(ConversationSettings)

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Sets only the three fields named in the parameters; the rest keep the defaults of Provider.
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

// The plain shape of a message, with its content as a string. Both wires use it for messages
// without attachments.
QJsonObject wireMessage(const char *role, const QString &content)
{
    return {{"role", role}, {"content", content}};
}

// For cases in which the request has to be valid. An error stops the whole run with its
// description, since a function that returns a value can't use QVERIFY, and std::get on the wrong
// alternative would only throw.
ChatRequest build(const Provider &provider, const ChatMessages &messages, const QString &key,
                  const ConversationSettings &settings = {})
{
    auto result = ChatRequest::makeRequest(provider, messages, key, settings);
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
    void settingsBody_data();
    void settingsBody();
    void reasoningIsNotSentBack_data();
    void reasoningIsNotSentBack();
    void attachmentBodies_data();
    void attachmentBodies();
    void attachmentLimits_data();
    void attachmentLimits();
};

void TestChatRequest::endpoint_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("baseURL");
    QTest::addColumn<QString>("url"); // empty: invalidBaseURL

    const auto openAI = ProviderWire::openAI;
    QTest::newRow("bare") << openAI << "https://api.example.com/v1"
                          << "https://api.example.com/v1/chat/completions";
    // The ends are trimmed before the slash is dropped. In the other order the spaces and the tab
    // would hide the slash, and the path would get a double one.
    QTest::newRow("spaces and one slash") << openAI << "  https://api.example.com/v1/ \t"
                                          << "https://api.example.com/v1/chat/completions";
    // Trimming also covers the no-break space (U+00A0) and the line separator (U+2028), which can
    // come along when an address is pasted.
    QTest::newRow("line breaks and unicode spaces")
        << openAI << QString::fromUtf8("\n\u00A0https://api.example.com/v1\u2028\r\n")
        << "https://api.example.com/v1/chat/completions";
    // Exactly one slash is removed, not all of them: "v1//" becomes "v1/", and adding
    // "/chat/completions" gives the double slash.
    QTest::newRow("two slashes keep one") << openAI << "https://api.example.com/v1//"
                                          << "https://api.example.com/v1//chat/completions";
    QTest::newRow("anthropic") << ProviderWire::anthropic << "https://api.example.com/v1/"
                               << "https://api.example.com/v1/messages";
    QTest::newRow("port and plain http") << openAI << "http://127.0.0.1:11434/v1"
                                         << "http://127.0.0.1:11434/v1/chat/completions";
    QTest::newRow("empty") << openAI << ""
                           << "";
    QTest::newRow("only spaces") << openAI << "   \t\n "
                                 << "";
    // Trimming and dropping the slash leave an empty text, which is refused like an empty field.
    QTest::newRow("only a slash") << openAI << " / "
                                  << "";
    QTest::newRow("no scheme") << openAI << "api.example.com/v1"
                               << "";
    // By URL syntax "localhost" before the colon reads as the scheme, so this has no host and
    // isn't an http address.
    QTest::newRow("host taken for a scheme") << openAI << "localhost:8080/v1"
                                             << "";
    // Three slashes make a URL with a valid scheme and a path but an empty host.
    QTest::newRow("no host") << openAI << "http:///v1"
                             << "";
    // Only the ends are trimmed. A space within the host is neither removed nor encoded, and the
    // address is refused.
    QTest::newRow("space inside") << openAI << "https://api.exa mple.com/v1"
                                  << "";
}

void TestChatRequest::endpoint()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QString, baseURL);
    QFETCH(QString, url);

    // The message list may be empty here: the address is checked regardless of what is to be sent.
    const auto result = ChatRequest::makeRequest(provider(wire, baseURL), {}, QStringLiteral("k"));
    if (url.isEmpty()) {
        QVERIFY(std::holds_alternative<ChatServiceError>(result));
        QCOMPARE(std::get<ChatServiceError>(result), ChatServiceError::invalidBaseURL());
        QCOMPARE(std::get<ChatServiceError>(result).description(),
                 QStringLiteral("The provider Base URL is empty or invalid."));
        // Leaves before the checks on a request, which this result doesn't hold.
        return;
    }
    QVERIFY(std::holds_alternative<ChatRequest>(result));
    const QNetworkRequest request = std::get<ChatRequest>(result).request;
    QCOMPARE(request.url().toString(), url);
    // In milliseconds. Qt aborts when no bytes move for that long, so a reply that keeps streaming
    // may take longer than a minute in total.
    QCOMPARE(request.transferTimeout(), 60000);
    // Qt then follows a redirect only to the same scheme, host and port, so the key in the headers
    // isn't carried to another server.
    QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::SameOriginRedirectPolicy));
}

void TestChatRequest::headers_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Headers>("expected");

    QTest::newRow("openAI") << ProviderWire::openAI << "sk-test"
                            << Headers {{"Content-Type", "application/json"}, {"Authorization", "Bearer sk-test"}};
    // This wire sends the key bare in x-api-key, with no Authorization header, and names the API
    // version it speaks.
    QTest::newRow("anthropic") << ProviderWire::anthropic << "sk-ant"
                               << Headers {{"Content-Type", "application/json"},
                                           {"x-api-key", "sk-ant"},
                                           {"anthropic-version", "2023-06-01"}};
    // "Bearer " and a key that starts with a space give two spaces in a row. The key goes out as
    // it was stored, unlike the base URL, which is trimmed.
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
    // Collecting the complete list, rather than asking for the expected names, is what makes an
    // additional header fail the test.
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

    // Asks an OpenAI-style server to report the token counts in the stream. The Anthropic rows
    // have no such key.
    const QJsonObject streamOptions {{"include_usage", true}};
    QTest::newRow("openAI system then user")
        << ProviderWire::openAI << "gpt-4o"
        << ChatMessages {message(ChatRole::system, "Be brief."), message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "gpt-4o"},
                        {"stream", true},
                        {"stream_options", streamOptions},
                        {"messages", QJsonArray {wireMessage("system", "Be brief."), wireMessage("user", "Hi")}}};
    // System messages may stand anywhere on this wire and aren't gathered at the front. The last
    // text keeps its space and line feed, so contents aren't trimmed.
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
    // An empty model name and an empty list are written as they are; building the request doesn't
    // refuse them.
    QTest::newRow("openAI empty model and no messages")
        << ProviderWire::openAI << "" << ChatMessages {}
        << QJsonObject {
               {"model", ""}, {"stream", true}, {"stream_options", streamOptions}, {"messages", QJsonArray {}}};
    // System messages are taken out of the list wherever they stand and joined, in their order,
    // with a blank line into the separate "system" key. The list keeps only user and assistant
    // messages.
    QTest::newRow("anthropic joins system texts")
        << ProviderWire::anthropic << "claude"
        << ChatMessages {message(ChatRole::system, "One."), message(ChatRole::user, "Hi"),
                         message(ChatRole::system, "Two."), message(ChatRole::assistant, "Hello")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"system", "One.\n\nTwo."},
                        {"messages", QJsonArray {wireMessage("user", "Hi"), wireMessage("assistant", "Hello")}}};
    QTest::newRow("anthropic without system")
        << ProviderWire::anthropic << "claude" << ChatMessages {message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"messages", QJsonArray {wireMessage("user", "Hi")}}};
    // What counts is the joined text. A single empty one gives an empty string, and the key is
    // left out; two empty ones, in the next row, give just the separator, which isn't empty and is
    // sent.
    QTest::newRow("anthropic one empty system is left out")
        << ProviderWire::anthropic << "claude"
        << ChatMessages {message(ChatRole::system, ""), message(ChatRole::user, "Hi")}
        << QJsonObject {{"model", "claude"},
                        {"max_tokens", 4096},
                        {"stream", true},
                        {"messages", QJsonArray {wireMessage("user", "Hi")}}};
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
    QCOMPARE(document.object(), expected);
    // A line feed within a message is written as an escape in JSON, even in the row whose text
    // ends with one, so a raw line feed could only come from indented output.
    QVERIFY2(!body.contains('\n'), "compact output");
    // Looks at the raw bytes, because the parsed number no longer shows how it was written: 4096
    // and 4096.0 would compare equal.
    if (wire == ProviderWire::anthropic)
        QVERIFY2(body.contains("\"max_tokens\":4096"), "max_tokens is the integer 4096");
}

void TestChatRequest::settingsBody_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<ConversationSettings>("settings");
    QTest::addColumn<ChatMessages>("messages");
    QTest::addColumn<QJsonObject>("expected"); // over the body without settings: keys set, or removed when null

    const auto openAI = ProviderWire::openAI;
    const auto anthropic = ProviderWire::anthropic;
    const ChatMessages hi {message(ChatRole::user, "Hi")};
    const ChatMessages withSystem {message(ChatRole::system, "Own."), message(ChatRole::user, "Hi")};
    // A prompt without parameters, and below it parameters without a prompt, so each row changes
    // one half of the settings.
    const auto prompt = [](const QString &text) { return ConversationSettings {text, {}}; };
    // The values are, in order, temperature, top_p, maximum tokens, reasoning effort and thinking
    // budget; {} leaves one unset.
    const auto params = [](ConversationParameters p) { return ConversationSettings {{}, p}; };
    // Replaces the complete "messages" array, since the comparison overlays whole keys and doesn't
    // merge lists.
    const auto messagesWith = [](QList<QJsonObject> items) {
        QJsonArray array;
        for (const QJsonObject &item : items)
            array.append(item);
        return QJsonObject {{"messages", array}};
    };

    QTest::newRow("none") << openAI << ConversationSettings {} << hi << QJsonObject {};
    QTest::newRow("openAI prompt comes first")
        << openAI << prompt("Be kind.") << withSystem
        << messagesWith({wireMessage("system", "Be kind."), wireMessage("system", "Own."), wireMessage("user", "Hi")});
    // A prompt of nothing but white space adds no system message, so the body is the same as
    // without settings.
    QTest::newRow("openAI blank prompt is none") << openAI << prompt(" \n ") << hi << QJsonObject {};
    // The prompt goes before the conversation's own system text, with the same blank line between
    // them as between two system messages.
    QTest::newRow("anthropic prompt joins before the transcript's")
        << anthropic << prompt("Be kind.") << withSystem
        << QJsonObject {{"system", "Be kind.\n\nOwn."}, {"messages", QJsonArray {wireMessage("user", "Hi")}}};
    QTest::newRow("anthropic prompt alone")
        << anthropic << prompt("Be kind.") << hi << QJsonObject {{"system", "Be kind."}};
    // The thinking budget of 2048 doesn't show up in the expected keys: this wire is given the
    // effort instead.
    QTest::newRow("openAI every parameter")
        << openAI << params({0.5, 0.9, 300, "high", 2048}) << hi
        << QJsonObject {{"temperature", 0.5}, {"top_p", 0.9}, {"max_tokens", 300}, {"reasoning_effort", "high"}};
    QTest::newRow("openAI takes a temperature up to 2")
        << openAI << params({2.0, {}, {}, {}, {}}) << hi << QJsonObject {{"temperature", 2.0}};
    // The reverse of the OpenAI case: the effort "low" has no key here, and without a budget there
    // is no "thinking" either.
    QTest::newRow("anthropic sampling and maximum")
        << anthropic << params({0.2, 0.8, 1000, "low", {}}) << hi
        << QJsonObject {{"temperature", 0.2}, {"top_p", 0.8}, {"max_tokens", 1000}};
    // The maximum has to leave 1024 tokens above the budget: 8000 + 1024 = 9024, which is more
    // than the default of 4096.
    QTest::newRow("anthropic thinking raises the default maximum")
        << anthropic << params({{}, {}, {}, {}, 8000}) << hi
        << QJsonObject {{"max_tokens", 9024}, {"thinking", QJsonObject {{"type", "enabled"}, {"budget_tokens", 8000}}}};
    // 1024 + 1024 = 2048 is more than the 2000 that was set, so the user's own maximum is raised
    // too.
    QTest::newRow("anthropic thinking raises a smaller maximum")
        << anthropic << params({{}, {}, 2000, {}, 1024}) << hi
        << QJsonObject {{"max_tokens", 2048}, {"thinking", QJsonObject {{"type", "enabled"}, {"budget_tokens", 1024}}}};
    // The same 2048 is less than 20000, so the maximum stays. It is raised when too small but not
    // lowered.
    QTest::newRow("anthropic thinking keeps a larger maximum")
        << anthropic << params({{}, {}, 20000, {}, 1024}) << hi
        << QJsonObject {{"max_tokens", 20000},
                        {"thinking", QJsonObject {{"type", "enabled"}, {"budget_tokens", 1024}}}};
    // What the wire refuses is left out rather than sent to fail.
    QTest::newRow("anthropic drops a temperature over 1")
        << anthropic << params({1.5, {}, {}, {}, {}}) << hi << QJsonObject {};
    // Both sampling values are dropped although each is within its range, since they can't be
    // combined with thinking. The maximum stays at the default because 1024 + 1024 is below 4096.
    QTest::newRow("anthropic drops sampling beside thinking")
        << anthropic << params({0.3, 0.5, {}, {}, 1024}) << hi
        << QJsonObject {{"max_tokens", 4096}, {"thinking", QJsonObject {{"type", "enabled"}, {"budget_tokens", 1024}}}};
    // 1000 is below the smallest budget of 1024, so thinking is left out altogether instead of
    // being raised to the minimum, and the maximum stays as it was.
    QTest::newRow("anthropic drops a budget under its minimum")
        << anthropic << params({{}, {}, {}, {}, 1000}) << hi << QJsonObject {};
    // Each value is just outside its range or unknown, and each is dropped on its own: a
    // temperature below 0, a top_p above 1, a maximum of 0 and an unlisted effort.
    QTest::newRow("openAI drops out-of-range values and unknown efforts")
        << openAI << params({-0.1, 1.01, 0, "extreme", {}}) << hi << QJsonObject {};
}

void TestChatRequest::settingsBody()
{
    QFETCH(ProviderWire, wire);
    QFETCH(ConversationSettings, settings);
    QFETCH(ChatMessages, messages);
    QFETCH(QJsonObject, expected);

    const Provider target = provider(wire, "https://api.example.com/v1", "m");
    // The same request without settings is the base, and the row's keys are laid over it. Rows can
    // then list only the difference, and a setting that changes some other key still fails. The
    // base itself is checked by body().
    QJsonObject want = QJsonDocument::fromJson(build(target, messages, "k").body).object();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        want.insert(it.key(), it.value());
    QCOMPARE(QJsonDocument::fromJson(build(target, messages, "k", settings).body).object(), want);
}

void TestChatRequest::reasoningIsNotSentBack_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::newRow("openAI") << ProviderWire::openAI;
    QTest::newRow("anthropic") << ProviderWire::anthropic;
}

// A reply's reasoning, signature and redacted thinking stay out of the history on both wires.
void TestChatRequest::reasoningIsNotSentBack()
{
    QFETCH(ProviderWire, wire);

    ChatMessage reply = message(ChatRole::assistant, "4");
    reply.reasoning = "2 and 2 make 4.";
    reply.thinkingSignature = "sig";
    reply.redactedThinking = {"opaque"};
    reply.thinkingSeconds = 3;
    const ChatMessages history {message(ChatRole::user, "2+2?"), reply, message(ChatRole::user, "And 3+3?")};
    // Asks for reasoning on both wires, by effort on one and by budget on the other, as that is
    // when earlier reasoning might be expected in the history.
    const ConversationSettings thinking {{}, ConversationParameters {{}, {}, {}, "high", 2048}};
    const QJsonObject body
        = QJsonDocument::fromJson(build(provider(wire, "https://api.example.com/v1"), history, "k", thinking).body)
              .object();
    // Compares whole messages, so any additional key or content part on the assistant's reply
    // fails, whatever its name.
    QCOMPARE(
        body.value("messages").toArray(),
        (QJsonArray {wireMessage("user", "2+2?"), wireMessage("assistant", "4"), wireMessage("user", "And 3+3?")}));
}

namespace {

Attachment attachmentNamed(const QString &name, const QString &mediaType)
{
    // Each call makes a new id, and the id is what links an attachment to its part. Attachments
    // with the same name therefore stay apart.
    return {QUuid::createUuid(), name, mediaType, QString(64, u'0'), 3};
}

// An image part carries raw bytes and leaves its text empty; encoding them is up to the request.
AttachmentPart imagePart(const QByteArray &bytes)
{
    return {AttachmentPart::Kind::image, {}, bytes, QStringLiteral("image/png")};
}

} // namespace

void TestChatRequest::attachmentBodies_data()
{
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<QJsonArray>("messages");
    const QJsonObject text {{"type", "text"}, {"text", "What is this?"}};
    const QJsonObject file {{"type", "text"}, {"text", "<file name=\"a.md\">\n# A\n</file>"}};
    // Stands in for an attachment that has no part, so the model learns that a file was there
    // instead of the request failing.
    const QJsonObject missing {{"type", "text"},
                               {"text", "<file name=\"gone.txt\">\n(This attachment is missing.)\n</file>"}};
    // "UE5H" is the Base64 form of the three bytes "PNG" that the test uses as image data. This
    // wire takes it inside a data URL, the other as a separate field next to the media type.
    const QJsonObject openAIImage {{"type", "image_url"},
                                   {"image_url", QJsonObject {{"url", "data:image/png;base64,UE5H"}}}};
    const QJsonObject anthropicImage {
        {"type", "image"}, {"source", QJsonObject {{"type", "base64"}, {"media_type", "image/png"}, {"data", "UE5H"}}}};
    const QJsonObject reply = wireMessage("assistant", "A picture.");
    const QJsonObject plain = wireMessage("user", "And now?");
    // The order of the parts differs by wire: here the typed text comes first and images last,
    // while the Anthropic row starts with the images and ends with the text.
    QTest::newRow("openAI") << ProviderWire::openAI
                            << QJsonArray {QJsonObject {{"role", "user"},
                                                        {"content", QJsonArray {text, file, missing, openAIImage}}},
                                           reply, plain};
    QTest::newRow("anthropic")
        << ProviderWire::anthropic
        << QJsonArray {QJsonObject {{"role", "user"}, {"content", QJsonArray {anthropicImage, file, missing, text}}},
                       reply, plain};
}

// A message with attachments goes as parts in the history too; one without stays a string.
void TestChatRequest::attachmentBodies()
{
    QFETCH(ProviderWire, wire);
    QFETCH(QJsonArray, messages);
    ChatMessage asked = message(ChatRole::user, QStringLiteral("What is this?"));
    const Attachment image = attachmentNamed(QStringLiteral("p.png"), QStringLiteral("image/png"));
    const Attachment file = attachmentNamed(QStringLiteral("a.md"), QStringLiteral("text/markdown"));
    const Attachment gone = attachmentNamed(QStringLiteral("gone.txt"), QStringLiteral("text/plain"));
    // The image is attached first, so its place at the end of the OpenAI parts comes from the
    // sorting by kind and not from this order. The two files keep their order between themselves.
    asked.attachments = {image, file, gone};
    // Keyed by attachment id. "gone" is left out on purpose and must come out as the missing-file
    // text.
    const AttachmentParts parts {
        {image.id, imagePart("PNG")},
        {file.id, {AttachmentPart::Kind::text, QStringLiteral("<file name=\"a.md\">\n# A\n</file>"), {}, {}}},
    };
    auto result = ChatRequest::makeRequest(provider(wire, QStringLiteral("https://h/v1")),
                                           {asked, message(ChatRole::assistant, QStringLiteral("A picture.")),
                                            message(ChatRole::user, QStringLiteral("And now?"))},
                                           QStringLiteral("k"), {}, parts);
    QVERIFY(std::holds_alternative<ChatRequest>(result));
    const QJsonObject body = QJsonDocument::fromJson(std::get<ChatRequest>(result).body).object();
    QCOMPARE(body.value("messages").toArray(), messages);
}

void TestChatRequest::attachmentLimits_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("imageBytes");
    QTest::addColumn<QString>("refusal");
    // The limit is inclusive: 20 images pass and 21 are refused, with bytes few enough that size
    // plays no part.
    QTest::newRow("20 images") << 20 << 10 << QString();
    QTest::newRow("21 images") << 21 << 10 << "This conversation has 21 images; at most 20 can be sent.";
    // Base64 makes 4 characters of 3 bytes, so 22 MB become about 29.3 MB, just below the limit.
    QTest::newRow("just under 30 MB") << 1 << 22 * 1024 * 1024 << QString();
    // The raw 24 MB would fit; it is the encoded 24 × 4 / 3 = 32 MB that is measured. A megabyte
    // is 1024 × 1024 bytes here, otherwise the message would give a larger number.
    QTest::newRow("over 30 MB") << 2 << 12 * 1024 * 1024
                                << "The request with its attachments is 32.0 MB; at most 30 MB can be sent.";
}

void TestChatRequest::attachmentLimits()
{
    QFETCH(int, images);
    QFETCH(int, imageBytes);
    QFETCH(QString, refusal);
    // The limits are the same for all wires, so each row runs once for every one of them.
    for (ProviderWire wire : Wire::allCases()) {
        ChatMessage asked = message(ChatRole::user, QStringLiteral("Look"));
        AttachmentParts parts;
        for (int i = 0; i < images; ++i) {
            asked.attachments.append(attachmentNamed(QStringLiteral("p.png"), QStringLiteral("image/png")));
            // Must follow the append, as it takes the id of the attachment just added. The
            // distinct ids keep the parts from overwriting each other in the map.
            parts.insert(asked.attachments.last().id, imagePart(QByteArray(imageBytes, 'x')));
        }
        auto result = ChatRequest::makeRequest(provider(wire, QStringLiteral("https://h/v1")), {asked}, "k", {}, parts);
        if (refusal.isEmpty()) {
            QVERIFY(std::holds_alternative<ChatRequest>(result));
            // Goes on to the next wire; a return here would leave the others untested.
            continue;
        }
        QVERIFY(std::holds_alternative<ChatServiceError>(result));
        // A kind of its own, so a request turned down for its contents can be told from an invalid
        // address.
        QCOMPARE(std::get<ChatServiceError>(result).kind, ChatServiceError::Kind::refused);
        QCOMPARE(std::get<ChatServiceError>(result).description(), refusal);
    }
}

// No application object is created, which is enough because the requests are built but not sent.
QTEST_APPLESS_MAIN(TestChatRequest)
#include "tst_chatrequest.moc"
