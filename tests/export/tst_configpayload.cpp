/*
 * Checks how a ConfigPayload is written to JSON and read back. Most cases start from sample(), a
 * valid payload of two providers and two conversations. The round-trip tests compare the value
 * read with the one written, writtenLayout looks at the text itself, and the table-driven tests
 * break one thing in the JSON through withChange() and expect an exact message. That message names
 * the path to the broken value, such as conversations[1].updatedAt, so a changed wording or path
 * fails here.
 */
#include "export/configpayload.h"
#include "model/messageversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The id is random, so two calls with the same arguments give unequal providers. A test that
// compares payloads has to keep the one it wrote.
Provider provider(const QString &name, const QString &key)
{
    return {QUuid::createUuid(),
            name,
            ProviderWire::anthropic,
            QStringLiteral("http://127.0.0.1:1/v1"),
            QStringLiteral("m"),
            {QStringLiteral("a"), QStringLiteral("b")},
            key};
}

Conversation conversation(const QString &title, double updatedAt)
{
    Conversation c = Conversation::make(QUuid::createUuid(), Timestamp {updatedAt - 10.25});
    c.title = title;
    c.updatedAt = Timestamp {updatedAt};
    c.messages = {ChatMessage::make(ChatRole::user, QStringLiteral("q")),
                  ChatMessage::make(ChatRole::assistant, QStringLiteral("a"), TokenUsage {1, 2, 3})};
    return c;
}

// Every optional key a conversation and its messages can carry.
Conversation controlled(const QString &title, double updatedAt)
{
    // The order of the two branchings matters. The first puts "b" in place of the reply "a" at
    // index 1, and the second replaces everything from index 0 with "q2". The path q, b then
    // becomes the earlier version, with "a" nested inside it. Branching at 0 first would leave no
    // reply at index 1 to branch.
    Conversation c = conversation(title, updatedAt);
    c.systemPrompt = QStringLiteral("Be brief.");
    c.parameters.temperature = 0.25;
    c.parameters.topP = 0.5;
    c.parameters.maxTokens = 900;
    c.messages
        = MessageVersions::branched(c.messages, 1, {ChatMessage::make(ChatRole::assistant, QStringLiteral("b"))});
    c.messages = MessageVersions::branched(c.messages, 0, {ChatMessage::make(ChatRole::user, QStringLiteral("q2"))});
    // Answers "q2" on the path now shown, so the ending is set on a message outside the nested
    // versions.
    c.messages.append(ChatMessage::make(ChatRole::assistant, QStringLiteral("cut")));
    c.messages.last().ending = ReplyEnding::length;
    return c;
}

// The second provider has an empty key and the conversations have different titles, so both the
// empty value and the array order can be checked. No attachments are set.
ConfigPayload sample()
{
    return {ConfigPayload::currentVersion,
            {provider(QStringLiteral("One"), QStringLiteral("sk-one")), provider(QStringLiteral("Two"), QString())},
            {conversation(QStringLiteral("Newer"), 800000000.125), conversation(QStringLiteral("Older"), 700000000.5)}};
}

// The keys of one object in the order the text holds them: lines at the object's indentation.
QStringList keysAtIndent(const QByteArray &json, int indent)
{
    // The prefix ends in the opening quote, so deeper lines don't match: they still have a space
    // at that column. With indent 4, the line for "version" yields version, while a member at 12
    // is passed over. A plain string in an array at the same depth would be taken for a key too.
    QStringList keys;
    const QByteArray prefix = QByteArray(indent, ' ') + '"';
    for (const QByteArray &line : json.split('\n')) {
        if (line.startsWith(prefix))
            keys.append(QString::fromUtf8(line.mid(prefix.size(), line.indexOf('"', prefix.size()) - prefix.size())));
    }
    return keys;
}

QByteArray withChange(const std::function<void(QJsonObject &)> &change)
{
    // Each call builds a new sample, so a change made for one row can't reach another.
    QJsonObject object = QJsonDocument::fromJson(sample().toJson()).object();
    change(object);
    return QJsonDocument(object).toJson();
}

} // namespace

class TestConfigPayload : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        const ConfigPayload payload = sample();
        QString error;
        // On failure the result is empty and the reason is in error, which QVERIFY2 then prints.
        const auto read = ConfigPayload::fromJson(payload.toJson(), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, payload);
    }

    void roundTripKeepsVersionsSettingsEndingsAndDefaults()
    {
        ConfigPayload payload = sample();
        payload.conversations.append(controlled(QStringLiteral("Controlled"), 600000000.75));
        // Only some of the defaults are set, so the unset ones must come back unset for the
        // comparison to hold.
        Provider withDefaults = provider(QStringLiteral("Three"), QStringLiteral("sk-three"));
        withDefaults.conversationDefaults.systemPrompt = QStringLiteral("Answer in French.");
        withDefaults.conversationDefaults.parameters.topP = 0.9;
        payload.providers.append(withDefaults);
        // The key must be the digest of the bytes stored under it, because fromJson refuses a pair
        // that doesn't match.
        payload.attachments.insert(QStringLiteral("2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"),
                                   "hello");
        QString error;
        const auto read = ConfigPayload::fromJson(payload.toJson(), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, payload);
        // The nested versions come back whole: the first user message's earlier path, and in it the
        // reply's first version.
        const ChatMessages earlier = MessageVersions::shown(read->conversations.last().messages, 0, 0);
        QCOMPARE(earlier.at(1).content, QStringLiteral("b"));
        QCOMPARE(MessageVersions::shown(earlier, 1, 0).at(1).content, QStringLiteral("a"));
    }

    void writtenLayout()
    {
        const QByteArray json = sample().toJson();
        // The sample has no attachments, and the exact list shows that the key is then left out
        // instead of written empty.
        QCOMPARE(keysAtIndent(json, 4), (QStringList {"conversations", "providers", "version"}));
        // One member per line, every object's keys in ascending order, nested ones included.
        const QStringList providerKeys {"apiKey", "baseURL", "cachedModels", "id", "model", "name", "wire"};
        // Members of objects inside a top-level array sit at indent 12. Two conversations give 6
        // keys each, so the first provider's 7 keys start at index 12. The exact lists also show
        // that unset optional keys, such as a system prompt, are not written.
        QCOMPARE(keysAtIndent(json, 12).mid(0, 6),
                 (QStringList {"createdAt", "id", "messages", "providerID", "title", "updatedAt"}));
        QCOMPARE(keysAtIndent(json, 12).mid(12, 7), providerKeys);
        QVERIFY(json.contains("\"usage\": {\n"));
        // The line break straight after the number, with no comma, shows that version is the last
        // member.
        QVERIFY(json.contains("\"version\": 1\n"));

        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const QJsonArray providers = object.value("providers").toArray();
        QCOMPARE(providers.at(0).toObject().value("apiKey").toString(), "sk-one");
        QCOMPARE(providers.at(1).toObject().value("apiKey").toString(), "");
        QCOMPARE(object.value("conversations").toArray().at(0).toObject().value("title").toString(), "Newer");
    }

    void versionIsReadButNotChecked_data()
    {
        QTest::addColumn<QJsonValue>("version");
        QTest::newRow("7") << QJsonValue(7);
        QTest::newRow("0") << QJsonValue(0);
        QTest::newRow("negative") << QJsonValue(-3);
    }

    void versionIsReadButNotChecked()
    {
        QFETCH(QJsonValue, version);
        QString error;
        // Any whole number is accepted and handed back as read, so judging whether a version is
        // supported is left to the caller.
        const auto read = ConfigPayload::fromJson(withChange([&](QJsonObject &o) { o["version"] = version; }), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->version, version.toInteger());
        QCOMPARE(read->conversations.size(), 2);
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        const auto change = [](auto f) { return withChange(f); };

        QTest::newRow("empty file") << QByteArray() << "not valid JSON: illegal value at offset 0";
        // The text is 14 bytes long, so offset 14 is its very end, where the closing brace was
        // expected.
        QTest::newRow("not JSON") << QByteArray("{\"version\": 1,")
                                  << "not valid JSON: unterminated object at offset 14";
        QTest::newRow("an array") << QByteArray("[]") << "top level: expected an object";
        QTest::newRow("no version") << change([](QJsonObject &o) { o.remove("version"); }) << "version: missing";
        // A null is reported differently from an absent key, so the two rows must keep separate
        // messages.
        QTest::newRow("null version") << change([](QJsonObject &o) { o["version"] = QJsonValue::Null; })
                                      << "version: is null";
        QTest::newRow("version as text") << change([](QJsonObject &o) { o["version"] = "1"; })
                                         << "version: expected a whole number";
        QTest::newRow("fractional version")
            << change([](QJsonObject &o) { o["version"] = 1.5; }) << "version: expected a whole number";
        QTest::newRow("no providers") << change([](QJsonObject &o) { o.remove("providers"); }) << "providers: missing";
        QTest::newRow("conversations not an array")
            << change([](QJsonObject &o) { o["conversations"] = 3; }) << "conversations: expected an array";
        QTest::newRow("one conversation without updatedAt") << change([](QJsonObject &o) {
            // Qt's JSON values are copied out, so each changed level has to be stored back into
            // its parent. Without the last assignment the payload would stay valid and the row
            // would fail.
            QJsonArray conversations = o["conversations"].toArray();
            QJsonObject second = conversations[1].toObject();
            second.remove("updatedAt");
            conversations[1] = second;
            o["conversations"] = conversations;
        }) << "conversations[1].updatedAt: missing";
        QTest::newRow("a bad role deep inside") << change([](QJsonObject &o) {
            QJsonArray conversations = o["conversations"].toArray();
            QJsonObject first = conversations[0].toObject();
            QJsonArray messages = first["messages"].toArray();
            QJsonObject reply = messages[1].toObject();
            reply["role"] = "bot";
            messages[1] = reply;
            first["messages"] = messages;
            conversations[0] = first;
            o["conversations"] = conversations;
        }) << "conversations[0].messages[1].role: \"bot\" is not a role";
        QTest::newRow("attachments not an object")
            << change([](QJsonObject &o) { o["attachments"] = QJsonArray(); }) << "attachments: expected an object";
        const QString digest
            = QString::fromLatin1("2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"); // of "hello"
        // The space and the exclamation mark are outside the base64 alphabet, so this fails at
        // decoding, before any digest is compared.
        QTest::newRow("an attachment that is not base64") << change([digest](QJsonObject &o) {
            o["attachments"] = QJsonObject {{digest, "not base64!"}};
        }) << "attachments." + digest + ": expected base64 text";
        QTest::newRow("an attachment that is not its digest's bytes") << change([digest](QJsonObject &o) {
            o["attachments"] = QJsonObject {{digest, "aGVsbG8h"}};
        }) << "attachments." + digest + ": the bytes do not match the digest";
        // A key that isn't a digest can't equal the digest of its bytes, so the same check turns
        // away a path. The three dots in the message are the separator followed by the key's own
        // two.
        QTest::newRow("an attachment under a path") << change([](QJsonObject &o) {
            o["attachments"] = QJsonObject {{"../x", "aGVsbG8="}};
        }) << "attachments.../x: the bytes do not match the digest";
        QTest::newRow("a provider with a bad wire") << change([](QJsonObject &o) {
            QJsonArray providers = o["providers"].toArray();
            QJsonObject first = providers[0].toObject();
            first["wire"] = "OpenAI";
            providers[0] = first;
            o["providers"] = providers;
        }) << "providers[0].wire: \"OpenAI\" is not a wire";
    }

    void rejected()
    {
        // The exact message matters as much as the refusal: it proves that the row failed for its
        // own reason and not for some other one.
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QString problem;
        QVERIFY(!ConfigPayload::fromJson(data, &problem));
        QCOMPARE(problem, error);
    }
};

// Nothing here needs a window system, so the tests run on a core application. The moc include
// below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestConfigPayload)
#include "tst_configpayload.moc"
