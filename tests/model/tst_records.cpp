/*
 * Checks how Provider, Conversation, ChatMessage and TokenUsage records turn into JSON and back,
 * and what their helpers for titles, presets and defaults return. JSON text is parsed to an
 * object, decoded by the record's fromJson, and either compared field by field or matched against
 * the key path in the error. For round trips, throughText writes a record to text and decodes it
 * again, so those tests lean on the records' own equality. The tests share no mutable state and
 * can run in any order; the fixed id and the small helpers at the top are all they have in common.
 */
#include "model/conversation.h"
#include "model/provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>

namespace {

// Malformed text gives a null document and so an empty object, without a warning. A typo in a
// literal therefore shows up as a missing key in the decoder, not as a parse error.
QJsonObject parseObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Decodes with the reader the file format uses and reports the error path, for the tables.
template <typename T> std::optional<T> decode(const QJsonObject &object, QString *error)
{
    // The empty path makes the record the root, so reported paths start at its own keys, such as
    // "wire" and not ".wire".
    return T::fromJson(object, QString(), error);
}

// What a stored file goes through: the record to JSON text and back.
template <typename T> T throughText(const T &record)
{
    // Going through bytes, and not just through a QJsonObject, also exercises string escaping and
    // the printing and parsing of numbers.
    const QByteArray text = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    QString error;
    const auto back = T::fromJson(QJsonDocument::fromJson(text).object(), QString(), &error);
    // QVERIFY cannot be used here because it expands to a plain return, which a function returning
    // T does not allow. qFatal ends the whole test program instead, so later tests do not run
    // after a failed round trip.
    if (!back)
        qFatal("round trip failed: %s", qPrintable(error));
    return *back;
}

// Upper case without braces is the form ids are written in, so this constant serves both as input
// and as the expected output. Changing its case would break the comparison with the written id.
const char *kId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

} // namespace

// Qt Test runs each private slot as a test, apart from those ending in _data, which fill the table
// for the slot of the same name. A helper added as a private slot would be run as a test too.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Reads a provider that lacks cachedModels and apiKey, then checks that writing it puts both
    // keys in. The unknown key "extra" shows that decoding ignores what it does not know.
    void providerOptionalKeysDefaultAndAreAlwaysWritten()
    {
        QString error;
        const auto provider = decode<Provider>(
            parseObject("{\"id\":\"6f9619ff-8b86-d011-b42d-00c04fc964ff\",\"name\":\"Groq\",\"wire\":\"openAI\","
                        "\"baseURL\":\"https://x/v1\",\"model\":\"m\",\"extra\":1}"),
            &error);
        // QVERIFY2 returns from the test when decoding fails, which is what makes the dereferences
        // below valid.
        QVERIFY2(provider, qPrintable(error));
        QCOMPARE(provider->cachedModels, QStringList());
        QCOMPARE(provider->apiKey, QString());
        // The input id is in lower case and kId in upper case. They compare equal because QUuid
        // holds the value and not the spelling.
        QCOMPARE(provider->id, QUuid::fromString(QString::fromLatin1(kId)));

        const QJsonObject written = provider->toJson();
        // An absent key would come back as an undefined value, which equals neither an empty array
        // nor an empty string, so these two lines prove that the keys are present.
        QCOMPARE(written.value("cachedModels"), QJsonValue(QJsonArray()));
        QCOMPARE(written.value("apiKey"), QJsonValue(QString()));
        // Read in lower case, written in upper case: the record does not keep the spelling it was
        // given.
        QCOMPARE(written.value("id").toString(), QString::fromLatin1(kId));
        QCOMPARE(throughText(*provider), *provider);
    }

    // Each row holds a JSON text, the record type to decode it as, and the path the error must
    // start with. The texts are templates whose %...% marks are filled in by replace, so one row
    // differs from a valid record in as little as possible.
    void decodingFailsWithThePathOfTheKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("errorPath"); // empty: decodes

        const QByteArray provider
            = "{\"id\":\"%ID%\",\"name\":\"n\",\"wire\":\"%WIRE%\",\"baseURL\":\"\",\"model\":\"\"}";
        // QByteArray::replace changes the array in place, so the lambda works on a copy and leaves
        // the template intact for the next row.
        auto withWire
            = [&](const char *wire) { return QByteArray(provider).replace("%ID%", kId).replace("%WIRE%", wire); };
        QTest::newRow("wire openAI") << withWire("openAI") << "provider"
                                     << "";
        // Wire names are matched with their case: "openAI" decodes, while "openai" and "OpenAI"
        // both fail at "wire".
        QTest::newRow("wire lower case") << withWire("openai") << "provider"
                                         << "wire";
        QTest::newRow("wire capitalised") << withWire("OpenAI") << "provider"
                                          << "wire";
        // For these optional keys null is accepted just like absence. The row shows only that
        // decoding succeeds, not which values come out.
        QTest::newRow("provider cachedModels null")
            << QByteArray("{\"id\":\"%ID%\",\"name\":\"n\",\"wire\":\"anthropic\",\"baseURL\":\"\",\"model\":\"\","
                          "\"cachedModels\":null,\"apiKey\":null}")
                   .replace("%ID%", kId)
            << "provider"
            << "";
        // The key itself is required, though its value may be empty: the "wire openAI" row has an
        // empty model and decodes.
        QTest::newRow("provider model missing")
            << QByteArray("{\"id\":\"%ID%\",\"name\":\"n\",\"wire\":\"anthropic\",\"baseURL\":\"\"}")
                   .replace("%ID%", kId)
            << "provider"
            << "model";
        QTest::newRow("provider name a number")
            << QByteArray("{\"id\":\"%ID%\",\"name\":3,\"wire\":\"anthropic\",\"baseURL\":\"\",\"model\":\"\"}")
                   .replace("%ID%", kId)
            << "provider"
            << "name";
        QTest::newRow("provider id not a uuid") << QByteArray(
            "{\"id\":\"not-a-uuid\",\"name\":\"n\",\"wire\":\"anthropic\",\"baseURL\":\"\",\"model\":\"\"}")
                                                << "provider"
                                                << "id";
        // The argument is raw JSON placed after the colon, so a row can pass something that is not
        // an object, such as 3.
        auto withDefaults = [&](const char *defaults) {
            return QByteArray("{\"id\":\"%ID%\",\"name\":\"n\",\"wire\":\"openAI\",\"baseURL\":\"\",\"model\":\"\","
                              "\"conversationDefaults\":%D%}")
                .replace("%ID%", kId)
                .replace("%D%", defaults);
        };
        QTest::newRow("provider defaults")
            << withDefaults("{\"systemPrompt\":\"s\",\"parameters\":{\"topP\":0.5}}") << "provider"
            << "";
        QTest::newRow("provider defaults not an object") << withDefaults("3") << "provider"
                                                         << "conversationDefaults";
        // Nested records extend the path with a dot, so the error leads to the inner key and not
        // just to conversationDefaults.
        QTest::newRow("provider default prompt a number") << withDefaults("{\"systemPrompt\":1}") << "provider"
                                                          << "conversationDefaults.systemPrompt";
        QTest::newRow("provider default parameter a string")
            << withDefaults("{\"parameters\":{\"temperature\":\"hot\"}}") << "provider"
            << "conversationDefaults.parameters.temperature";
        // QUuid::fromString accepts braces, so a decoder relying on it alone would let this id
        // through. The row requires the braced form to be refused.
        QTest::newRow("provider id braced")
            << QByteArray("{\"id\":\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\",\"name\":\"n\",\"wire\":\"anthropic\","
                          "\"baseURL\":\"\",\"model\":\"\"}")
            << "provider"
            << "id";
        // Here %K% stands for a whole entry, name and value, after a comma already in the
        // template. An empty entry would leave a trailing comma and invalid JSON.
        const QByteArray withKey
            = QByteArray("{\"id\":\"%ID%\",\"name\":\"n\",\"wire\":\"openAI\",\"baseURL\":\"\",\"model\":\"\",%K%}")
                  .replace("%ID%", kId);
        const auto key = [&](const char *entry) { return QByteArray(withKey).replace("%K%", entry); };
        QTest::newRow("noKey true") << key("\"noKey\":true") << "provider"
                                    << "";
        QTest::newRow("noKey a string") << key("\"noKey\":\"yes\"") << "provider"
                                        << "noKey";
        QTest::newRow("headers of strings") << key("\"headers\":{\"HTTP-Referer\":\"https://me\"}") << "provider"
                                            << "";
        QTest::newRow("headers an array") << key("\"headers\":[\"a\"]") << "provider"
                                          << "headers";
        // A bad header is reported at "headers" without the header's name. The comparison includes
        // the colon after the path, so an error at "headers.X-Title" would fail this row.
        QTest::newRow("header value a number") << key("\"headers\":{\"X-Title\":3}") << "provider"
                                               << "headers";
        // The key is in lower case on purpose: a check for the capitalised spelling alone would
        // miss it, while HTTP header names ignore case.
        QTest::newRow("header Authorization") << key("\"headers\":{\"authorization\":\"Bearer x\"}") << "provider"
                                              << "headers";
        // The doubled backslashes leave JSON escapes in the text, so the decoded value holds a
        // real CR and LF. Sent as it is, such a value would end its header line and begin another
        // one.
        QTest::newRow("header value with a line break")
            << key("\"headers\":{\"X-Title\":\"a\\r\\nHost: evil\"}") << "provider"
            << "headers";
        QTest::newRow("proxy socks5") << key("\"proxy\":\"socks5://127.0.0.1:1080\"") << "provider"
                                      << "";
        // The address has a port, so the scheme is the only thing left to refuse.
        QTest::newRow("proxy of another scheme") << key("\"proxy\":\"ftp://127.0.0.1:21\"") << "provider"
                                                 << "proxy";
        QTest::newRow("proxy without a port") << key("\"proxy\":\"http://127.0.0.1\"") << "provider"
                                              << "proxy";
        QTest::newRow("prices") << key("\"prices\":{\"m\":{\"input\":0.15,\"output\":0.6}}") << "provider"
                                << "";
        // Price errors name the model but not the field: a negative input and a missing output
        // both give "prices.m".
        QTest::newRow("price negative") << key("\"prices\":{\"m\":{\"input\":-1,\"output\":0}}") << "provider"
                                        << "prices.m";
        QTest::newRow("price without output") << key("\"prices\":{\"m\":{\"input\":1}}") << "provider"
                                              << "prices.m";

        // %M% sits inside the array brackets, so an empty string gives an empty list. %X% comes
        // right after the last value, so a non-empty extra must begin with its own comma.
        const QByteArray conversation
            = "{\"id\":\"%ID%\",\"title\":\"t\",\"messages\":[%M%],\"createdAt\":1.5,\"updatedAt\":2.5%X%}";
        // The id is filled in before the messages are, so a %ID% inside the messages argument
        // would stay unreplaced. Callers therefore pass messages with their id already in place.
        auto conv = [&](const char *messages, const char *extra = "") {
            return QByteArray(conversation).replace("%ID%", kId).replace("%M%", messages).replace("%X%", extra);
        };
        // The message has the same id as the conversation around it. Rows that reuse it still
        // decode, so unique ids are not something the decoder asks for here.
        const QByteArray goodMessage
            = QByteArray("{\"id\":\"%ID%\",\"role\":\"user\",\"content\":\"hi\"}").replace("%ID%", kId);
        QTest::newRow("conversation without providerID") << conv("") << "conversation"
                                                         << "";
        QTest::newRow("conversation providerID null") << conv("", ",\"providerID\":null") << "conversation"
                                                      << "";
        QTest::newRow("conversation without createdAt")
            << QByteArray("{\"id\":\"%ID%\",\"title\":\"t\",\"messages\":[],\"updatedAt\":2}").replace("%ID%", kId)
            << "conversation"
            << "createdAt";
        // The template already has a numeric createdAt, so this text holds the key twice. Qt's
        // parser keeps the last one, and the string is what the decoder sees.
        QTest::newRow("conversation date as string") << conv("", ",\"createdAt\":\"2024-01-01\"") << "conversation"
                                                     << "createdAt";
        QTest::newRow("conversation without messages")
            << QByteArray("{\"id\":\"%ID%\",\"title\":\"t\",\"createdAt\":1,\"updatedAt\":2}").replace("%ID%", kId)
            << "conversation"
            << "messages";
        // A null usage decodes, as the null providerID above does.
        QTest::newRow("message usage null") << conv(
            QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\",\"usage\":null}").replace("%ID%", kId))
                                            << "conversation"
                                            << "";
        // Indexes in paths count from zero, so the second message is messages[1]. The first one is
        // valid, which shows that the error points at the failing element and not at the start of
        // the list.
        QTest::newRow("second message with unknown role")
            << conv(goodMessage + ","
                    + QByteArray("{\"id\":\"%ID%\",\"role\":\"User\",\"content\":\"x\"}").replace("%ID%", kId))
            << "conversation"
            << "messages[1].role";
        QTest::newRow("message content missing")
            << conv(QByteArray("{\"id\":\"%ID%\",\"role\":\"user\"}").replace("%ID%", kId)) << "conversation"
            << "messages[0].content";
        // Token counts must be whole numbers; 1.5 is refused and not rounded. The path runs
        // through three levels: list element, usage, count.
        QTest::newRow("usage with fractional count") << conv(
            QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\",\"usage\":{\"promptTokens\":1.5}}")
                .replace("%ID%", kId)) << "conversation"
                                                     << "messages[0].usage.promptTokens";
        QTest::newRow("message not an object") << conv("3") << "conversation"
                                               << "messages[0]";
        QTest::newRow("message model a number") << conv(
            QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\",\"model\":4}").replace("%ID%", kId))
                                                << "conversation"
                                                << "messages[0].model";
        // The keys go inside the message object right after its content, so they need a leading
        // comma. They make the outer message carry versions, while the conversation around it
        // stays valid.
        auto withVersions = [&](const char *keys) {
            return conv(QByteArray("{\"id\":\"%ID%\",\"role\":\"user\",\"content\":\"hi\"%K%}")
                            .replace("%ID%", kId)
                            .replace("%K%", keys));
        };
        const QByteArray version = goodMessage;
        // versions is a list of paths, and each path is a list of messages, hence the double
        // brackets. With one version the index 1 is accepted, so the upper limit is the number of
        // versions and not the last position in the list; the later row with 2 is refused.
        QTest::newRow("versions with index")
            << withVersions(",\"versions\":[[" + version + "]],\"versionIndex\":1") << "conversation"
            << "";
        QTest::newRow("versions without index") << withVersions(",\"versions\":[[" + version + "]]") << "conversation"
                                                << "";
        QTest::newRow("versions not an array") << withVersions(",\"versions\":{}") << "conversation"
                                               << "messages[0].versions";
        // A path must hold at least one message. The error stays at versions and does not name the
        // empty element.
        QTest::newRow("version an empty path") << withVersions(",\"versions\":[[]]") << "conversation"
                                               << "messages[0].versions";
        QTest::newRow("version a message, not a path")
            << withVersions(",\"versions\":[" + version + "]") << "conversation"
            << "messages[0].versions";
        // The first message of the path is valid and the second has an unknown role, so both
        // indexes appear: path 0, message 1. Compare the rows above, where a wrong shape is
        // reported at versions itself.
        QTest::newRow("bad message inside a version") << withVersions(",\"versions\":[[" + version + ",{\"id\":\"" + kId
                                                                      + "\",\"role\":\"x\",\"content\":\"\"}]]")
                                                      << "conversation"
                                                      << "messages[0].versions[0][1].role";
        QTest::newRow("version index past the versions")
            << withVersions(",\"versions\":[[" + version + "]],\"versionIndex\":2") << "conversation"
            << "messages[0].versionIndex";
        QTest::newRow("version index negative")
            << withVersions(",\"versions\":[[" + version + "]],\"versionIndex\":-1") << "conversation"
            << "messages[0].versionIndex";
        // The fraction lies between two acceptable whole numbers, so a range check alone would not
        // refuse it.
        QTest::newRow("version index fractional")
            << withVersions(",\"versions\":[[" + version + "]],\"versionIndex\":0.5") << "conversation"
            << "messages[0].versionIndex";
        QTest::newRow("parameters not an object") << conv("", ",\"parameters\":[]") << "conversation"
                                                  << "parameters";
        // Text that looks like a number is not converted: "0.7" in quotes is an error.
        QTest::newRow("temperature as text") << conv("", ",\"parameters\":{\"temperature\":\"0.7\"}") << "conversation"
                                             << "parameters.temperature";
        QTest::newRow("fractional maxTokens") << conv("", ",\"parameters\":{\"maxTokens\":10.5}") << "conversation"
                                              << "parameters.maxTokens";
        QTest::newRow("systemPrompt a number") << conv("", ",\"systemPrompt\":1") << "conversation"
                                               << "systemPrompt";
        // Unknown words for effort and ending do not fail the record, unlike an unknown role or
        // wire. Without this tolerance one new word would make the whole conversation unreadable.
        QTest::newRow("a later build's effort and ending words")
            << conv(QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\",\"ending\":\"timedOut\"}")
                        .replace("%ID%", kId),
                    ",\"parameters\":{\"reasoningEffort\":\"minimal\"}")
            << "conversation"
            << "";
        QTest::newRow("reasoning a number")
            << conv(QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\",\"reasoning\":2}")
                        .replace("%ID%", kId))
            << "conversation"
            << "messages[0].reasoning";
        // The error names the list and not the element, as with headers; only messages and version
        // paths put an index in the path.
        QTest::newRow("redactedThinking not strings")
            << conv(QByteArray("{\"id\":\"%ID%\",\"role\":\"assistant\",\"content\":\"\","
                               "\"redactedThinking\":[1]}")
                        .replace("%ID%", kId))
            << "conversation"
            << "messages[0].redactedThinking";
    }

    // Runs once for each row and decodes the text as the record type the row names.
    void decodingFailsWithThePathOfTheKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, record);
        QFETCH(QString, errorPath);

        QJsonParseError parseError;
        const QJsonObject object = QJsonDocument::fromJson(json, &parseError).object();
        // Catches mistakes in the templates. Malformed text would become an empty object, and a
        // row expecting a missing key could then pass for the wrong reason.
        QCOMPARE(parseError.error, QJsonParseError::NoError);
        QString error;
        // Any record name other than "provider" is decoded as a Conversation, so a misspelt name
        // in a row gives no message of its own.
        const bool decoded = record == "provider" ? decode<Provider>(object, &error).has_value()
                                                  : decode<Conversation>(object, &error).has_value();
        if (errorPath.isEmpty()) {
            QVERIFY2(decoded, qPrintable(error));
        } else {
            QVERIFY(!decoded);
            // The colon closes the path: without it "messages[0].versions" would also match an
            // error at "messages[0].versions[0][1].role". The wording after the colon is left
            // free.
            QVERIFY2(error.startsWith(errorPath + ":"), qPrintable(error));
        }
    }

    // Files stay readable both ways: the new keys round-trip, and a record that does not use them
    // is written with exactly the keys an older reader knows.
    void newKeysAreWrittenOnlyWhenSet()
    {
        // The second preset has noKey off and no headers, proxy or prices, so it has nothing
        // optional to write. A local preset would not do, since noKey is on there.
        Provider plain = Provider::presets().at(1);
        // QJsonObject::keys returns the names sorted, so the expected lists must be in
        // alphabetical order, whatever order toJson inserts them in.
        const QStringList oldKeys {"apiKey", "baseURL", "cachedModels", "id", "model", "name", "wire"};
        QCOMPARE(plain.toJson().keys(), oldKeys);
        ChatMessage message = ChatMessage::make(ChatRole::assistant, QStringLiteral("hi"));
        QCOMPARE(message.toJson().keys(), (QStringList {"content", "id", "role"}));

        Provider full = plain;
        full.noKey = true;
        full.headers = {{QStringLiteral("HTTP-Referer"), QStringLiteral("https://example.org")},
                        {QStringLiteral("X-Title"), QStringLiteral("Orvane")}};
        full.proxy = QStringLiteral("socks5://127.0.0.1:1080");
        full.prices = {{QStringLiteral("gpt-4o-mini"), {0.15, 0.6}}};
        QCOMPARE(throughText(full), full);
        // The model is set only after the key check above, which needs a message without one.
        message.model = QStringLiteral("gpt-4o-mini");
        QCOMPARE(throughText(message), message);
        QCOMPARE(message.toJson().value("model").toString(), QStringLiteral("gpt-4o-mini"));
    }

    // A count that was not reported must stay absent in both directions; turning it into 0 would
    // claim a measurement nobody made.
    void usageKeepsAbsentCountsAbsent()
    {
        QString error;
        const auto empty = TokenUsage::fromJson(QJsonObject(), {}, &error);
        QVERIFY(empty);
        QCOMPARE(*empty, TokenUsage());
        // With no counts set the object is empty, without nulls or zeros.
        QCOMPARE(empty->toJson(), QJsonObject());

        const auto promptOnly = TokenUsage::fromJson(parseObject("{\"promptTokens\":12}"), {}, &error);
        QVERIFY(promptOnly);
        QCOMPARE(promptOnly->promptTokens, std::optional<qint64>(12));
        QVERIFY(!promptOnly->completionTokens && !promptOnly->totalTokens);
        QCOMPARE(promptOnly->toJson().keys(), QStringList {"promptTokens"});

        // This is 9007199254740993; as a double it would become 9007199254740992. The comparison
        // holds only if the count stays a 64-bit integer in writing, in the text and in reading.
        const qint64 big = (qint64(1) << 53) + 1; // beyond a double's exact range
        // The zero beside an absent count checks that the two stay different after a round trip.
        const TokenUsage large {big, 0, std::nullopt};
        QCOMPARE(throughText(ChatMessage::make(ChatRole::assistant, "x", large)).usage,
                 std::optional<TokenUsage>(large));
    }

    // Keeps two cases apart: no usage at all, written without the key, and usage without counts,
    // written as an empty object. Both must survive a round trip unchanged.
    void messageUsageAbsentIsNotEmptyUsage()
    {
        const ChatMessage without = ChatMessage::make(ChatRole::assistant, "a");
        const ChatMessage withEmpty = ChatMessage::make(ChatRole::assistant, "a", TokenUsage());
        QVERIFY(!without.toJson().contains("usage"));
        QCOMPARE(withEmpty.toJson().value("usage"), QJsonValue(QJsonObject()));
        QCOMPARE(throughText(without).usage, std::nullopt);
        QCOMPARE(throughText(withEmpty).usage, std::optional<TokenUsage>(TokenUsage()));
        ChatMessage sameButEmptyUsage = without;
        sameButEmptyUsage.usage = TokenUsage();
        // The round-trip tests compare whole records, so equality must see this difference too, or
        // they could not notice it being lost.
        QVERIFY(without != sameButEmptyUsage);
    }

    void conversationRoundTripsExactly_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("whole") << 700000000.0;
        QTest::newRow("micro fraction") << 787654321.123456;
        QTest::newRow("many digits") << 0.1 + 0.2 + 756000000.0;
        // A negative value is a moment before the reference date, here about three and a half
        // hours before it.
        QTest::newRow("before reference") << -12345.678901;
        // Taken from the clock when the table is built, so this row tries a different value on
        // each run.
        QTest::newRow("now") << Timestamp::now().secondsSinceReference;
    }

    void conversationRoundTripsExactly()
    {
        QFETCH(double, seconds);
        Conversation conversation = Conversation::make(QUuid::createUuid(), Timestamp {seconds});
        // One millisecond apart, so the two dates are not interchangeable and swapping them in
        // writing or reading would change the record.
        conversation.updatedAt = Timestamp {seconds + 0.001};
        // The contents cover what JSON text handles specially: a non-ASCII letter, quotes that
        // need escaping and a line break. The last message is empty but carries usage.
        conversation.messages
            = {ChatMessage::make(ChatRole::system, "be brief"), ChatMessage::make(ChatRole::user, "héllo \"world\"\n"),
               ChatMessage::make(ChatRole::assistant, "", TokenUsage {1, 2, 3})};
        const Conversation back = throughText(conversation);
        QCOMPARE(back, conversation);
        QCOMPARE(back.createdAt.secondsSinceReference, seconds);
        // Reads as an implication: if the key is written, the conversation must have a provider.
        QVERIFY(!conversation.toJson().contains("providerID") || conversation.providerID);
        const QString id = conversation.toJson().value("id").toString();
        QCOMPARE(id, id.toUpper());
        // 32 hex digits and 4 hyphens make 36 characters; braces would make it 38.
        QCOMPARE(id.size(), 36);
    }

    // The new keys travel whole when set, and a record without them is written exactly as before,
    // so a reader that knows none of them reads the same conversation.
    void optionalKeysOnlyWhenSet()
    {
        // A provider id is given, which is why providerID is among the expected keys below;
        // without one the key is left out.
        Conversation plain = Conversation::make(QUuid::createUuid());
        plain.messages = {ChatMessage::make(ChatRole::user, "hi"),
                          ChatMessage::make(ChatRole::assistant, "yes", TokenUsage {1, 2, 3})};
        QCOMPARE(plain.toJson().keys(),
                 (QStringList {"createdAt", "id", "messages", "providerID", "title", "updatedAt"}));
        const QJsonArray plainMessages = plain.toJson().value("messages").toArray();
        QCOMPARE(plainMessages.at(1).toObject().keys(), (QStringList {"content", "id", "role", "usage"}));
        QCOMPARE(plainMessages.at(1).toObject().value("usage").toObject().keys(),
                 (QStringList {"completionTokens", "promptTokens", "totalTokens"}));

        Conversation full = plain;
        full.systemPrompt = "Answer in French.";
        // The values are given in field order: temperature, topP, maxTokens, reasoningEffort,
        // thinkingBudget. The comparison with the JSON below would reveal a change in that order.
        full.parameters = {0.25, 0.5, 512, "medium", 2048};
        // Refers into full's own list, so messages must not be added or removed while it is used.
        // plain must stay as it was, since the last comparison of this test needs it.
        ChatMessage &reply = full.messages[1];
        reply.reasoning = "Thinking **hard**.";
        reply.thinkingSignature = "EqQBCgIYAhIM";
        reply.redactedThinking = {"opaque-1", "opaque-2"};
        reply.thinkingSeconds = 7;
        reply.ending = ReplyEnding::interrupted;
        // Valid only because this message was made with usage; dereferencing an empty optional is
        // undefined behaviour.
        reply.usage->reasoningTokens = 40;
        QCOMPARE(throughText(full), full);
        QCOMPARE(full.toJson().value("parameters").toObject(),
                 parseObject("{\"temperature\":0.25,\"topP\":0.5,\"maxTokens\":512,\"reasoningEffort\":\"medium\","
                             "\"thinkingBudget\":2048}"));
        QCOMPARE(full.toJson().value("messages").toArray().at(1).toObject().value("ending"), QJsonValue("interrupted"));
        QCOMPARE(throughText(full).messages.at(1).usage->reasoningTokens, std::optional<qint64>(40));

        // One parameter set writes that one alone.
        Conversation one = plain;
        one.parameters.topP = 1.0;
        // Comparing the whole object also proves that the four unset parameters are absent and not
        // written as null.
        QCOMPARE(one.toJson().value("parameters").toObject(), parseObject("{\"topP\":1}"));

        // Without the new keys the full record is the plain one: what an older reader keeps.
        QJsonObject stripped = full.toJson();
        // Removes what was added, level by level. QJsonObject and QJsonArray hand out copies, so
        // each changed part has to be put back into its parent, from the inside out: usage into
        // the reply, the reply into the list, the list into the record.
        stripped.remove("systemPrompt");
        stripped.remove("parameters");
        QJsonArray messages = stripped.value("messages").toArray();
        QJsonObject strippedReply = messages.at(1).toObject();
        for (const char *key : {"reasoning", "thinkingSignature", "redactedThinking", "thinkingSeconds", "ending"})
            strippedReply.remove(key);
        QJsonObject usage = strippedReply.value("usage").toObject();
        usage.remove("reasoningTokens");
        strippedReply.insert("usage", usage);
        messages.replace(1, strippedReply);
        stripped.insert("messages", messages);
        // Equality here means that setting the optional fields changed no other key. A new
        // optional field set on full must also be removed above.
        QCOMPARE(stripped, plain.toJson());
    }

    void newConversationDefaults()
    {
        const Conversation conversation = Conversation::make(std::nullopt);
        QCOMPARE(conversation.title, QString("New Chat"));
        QVERIFY(conversation.messages.isEmpty());
        // A new conversation has equal dates; two separate readings of the clock could differ.
        QCOMPARE(conversation.createdAt, conversation.updatedAt);
        QVERIFY(!conversation.toJson().contains("providerID"));
        QVERIFY(Conversation::make(std::nullopt).id != conversation.id);
        // Unix time and the 2001 reference must not be confused.
        const QDateTime created = conversation.createdAt.toDateTime();
        // The two reference dates lie 31 years apart, so mixing them up would miss by far more
        // than a minute. The minute only allows for a slow run.
        QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    // The rows pin the order of the rules: the first user message is taken, trimmed, its line
    // feeds become spaces, and the result is cut to 48 characters as a reader counts them.
    void derivedTitle_data()
    {
        QTest::addColumn<ChatMessages>("messages");
        QTest::addColumn<QString>("expected"); // null: none

        auto user = [](const QString &text) { return ChatMessage::make(ChatRole::user, text); };
        auto assistant = [](const QString &text) { return ChatMessage::make(ChatRole::assistant, text); };
        const QString sixty = QString(60, u'x');
        // Family emoji: one user-perceived character of several code points.
        const QString family
            = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
        // The letter and its accent are two code units but one visible character.
        const QString accented = QStringLiteral("e\u0301");

        QTest::newRow("trimmed, line feed to space")
            << ChatMessages {assistant("hi"), user("  first\nsecond  ")} << "first second";
        // The search stops at the first user message even when it is blank, so there is no title
        // and the later text is not tried.
        QTest::newRow("blank first user message, later one ignored")
            << ChatMessages {user("   "), user("real text")} << QString();
        // The cut is bare: 60 characters become exactly 48, with no ellipsis added.
        QTest::newRow("cut to 48") << ChatMessages {user(sixty)} << QString(48, u'x');
        QTest::newRow("short stays whole") << ChatMessages {user("Hello")} << "Hello";
        QTest::newRow("empty list") << ChatMessages {} << QString();
        QTest::newRow("no user message") << ChatMessages {assistant("a"), ChatMessage::make(ChatRole::system, "s")}
                                         << QString();
        // One family takes 8 UTF-16 units: three emoji of 2 units and two joiners of 1. Counting
        // units would keep 6 families and not 48.
        QTest::newRow("graphemes, not code units") << ChatMessages {user(family.repeated(50))} << family.repeated(48);
        // 49 accented letters become 48, which is 96 code units, so the cut neither counts accents
        // nor separates one from its letter.
        QTest::newRow("combining marks") << ChatMessages {user(accented.repeated(49))} << accented.repeated(48);
        // The outer characters are an ideographic space, a no-break space, a paragraph separator
        // and a tab, so trimming must cover Unicode spaces and not only ASCII ones.
        QTest::newRow("unicode spaces trimmed")
            << ChatMessages {user(QStringLiteral("\u3000\u00A0title\u2029\t"))} << "title";
        // Only the line feed turns into a space; the carriage return before it stays in the title.
        QTest::newRow("inner CRLF keeps the CR") << ChatMessages {user("a\r\nb")} << "a\r b";
    }

    void derivedTitle()
    {
        QFETCH(ChatMessages, messages);
        QFETCH(QString, expected);
        const auto title = Conversation::derivedTitle(messages);
        // A null QString in the table stands for "no title". isNull and not isEmpty is used, so a
        // row could still expect an empty title.
        if (expected.isNull())
            QCOMPARE(title, std::nullopt);
        else
            QCOMPARE(title, std::optional<QString>(expected));
    }

    // Pins the order, names, addresses and flags of the presets. Other tests here take presets by
    // position, so a reordering would affect them as well.
    void presetsAreStableWithinARun()
    {
        const QList<Provider> first = Provider::presets();
        const QList<Provider> again = Provider::presets();
        QCOMPARE(first, again);
        // The four first ones keep their places; local servers come next, then more clouds.
        const QStringList names {"Groq",
                                 "OpenAI",
                                 "Anthropic",
                                 "Custom (OpenAI-compatible)",
                                 "Ollama (local)",
                                 "LM Studio (local)",
                                 "llama.cpp server (local)",
                                 "OpenRouter",
                                 "Google Gemini",
                                 "DeepSeek",
                                 "Mistral",
                                 "xAI"};
        const QStringList urls {"https://api.groq.com/openai/v1",
                                "https://api.openai.com/v1",
                                "https://api.anthropic.com/v1",
                                "",
                                "http://localhost:11434/v1",
                                "http://localhost:1234/v1",
                                "http://localhost:8080/v1",
                                "https://openrouter.ai/api/v1",
                                "https://generativelanguage.googleapis.com/v1beta/openai",
                                "https://api.deepseek.com/v1",
                                "https://api.mistral.ai/v1",
                                "https://api.x.ai/v1"};
        // Must come before the loop: names and urls are indexed with the size of first, and a
        // longer preset list would read past their ends.
        QCOMPARE(first.size(), names.size());
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].name, names[i]);
            QCOMPARE(first[i].baseURL, urls[i]);
            QVERIFY(first[i].apiKey.isEmpty() && first[i].cachedModels.isEmpty());
            // Position 2 is Anthropic, the only preset with its own wire; the others all use the
            // OpenAI one.
            QCOMPARE(first[i].wire, i == 2 ? ProviderWire::anthropic : ProviderWire::openAI);
            const bool local = first[i].name.endsWith(QLatin1String("(local)"));
            // The expected value comes from the "(local)" ending of the name, so renaming a local
            // preset or adding one means keeping that ending and noKey in step.
            QCOMPARE(first[i].noKey, local);
            // Local servers' models are picked from their list; every cloud but Custom has one.
            QCOMPARE(first[i].model.isEmpty(), local || i == 3);
        }
        QVERIFY(first[0].id != first[1].id);
        QCOMPARE(Wire::displayLabel(ProviderWire::openAI), QString("OpenAI-compatible"));
    }

    // Checks the provider's conversationDefaults in three steps: absent while unset, then with a
    // prompt alone, then with a parameter added and sent through a round trip.
    void providerDefaultsAreWrittenOnlyWhenSet()
    {
        Provider provider = Provider::presets().at(0);
        QVERIFY(!provider.toJson().contains("conversationDefaults"));
        provider.conversationDefaults.systemPrompt = QStringLiteral("Be brief.");
        // The whole object is compared, so an empty "parameters" object beside the prompt would
        // fail here.
        QCOMPARE(provider.toJson().value("conversationDefaults").toObject(),
                 (QJsonObject {{"systemPrompt", "Be brief."}}));
        provider.conversationDefaults.parameters.maxTokens = 512;
        QCOMPARE(throughText(provider), provider);
    }

    // The round-trip tests are only as good as the equality they use: if it ignored apiKey or
    // cachedModels, losing either on the way would go unnoticed.
    void providerEqualityCoversTheKey()
    {
        Provider a = Provider::presets().at(0);
        Provider b = a;
        QCOMPARE(a, b);
        b.apiKey = "k";
        QVERIFY(a != b);
        // Starts again from an equal copy, so that cachedModels is the only difference and the key
        // set above cannot decide the result.
        b = a;
        b.cachedModels = {"m"};
        QVERIFY(a != b);
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
