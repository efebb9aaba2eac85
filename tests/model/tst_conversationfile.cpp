/*
 * Checks that ConversationFile treats a large file as one parse of the whole text would, both for
 * good content and for the error it reports. manyConversations() makes the input, whose titles and
 * messages hold quotes and brackets inside strings, where they must not count as structure. Each
 * test writes bytes to filePath() in its own TestHome and reads them back through a
 * ConversationFile. A good file gives the list sorted newest first; a bad one gives no list and a
 * message naming the place.
 */
#include "model/conversationfile.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

// More conversations than there are threads to decode them, several sharing one time.
Conversations manyConversations(int count)
{
    Conversations conversations;
    for (int i = 0; i < count; ++i) {
        // Integer division gives neighbours the same time: with 200, items 0 and 1 get 200.125,
        // items 2 and 3 get 199.125. Every third item, from 0 on, has no provider.
        Conversation conversation = Conversation::make(i % 3 ? std::optional(QUuid::createUuid()) : std::nullopt,
                                                       Timestamp {double(count - i / 2) + 0.125});
        conversation.title = QStringLiteral("[%1] \"quoted\" \\ \u00e9 ]},").arg(i);
        conversation.messages
            = {ChatMessage::make(ChatRole::user, QStringLiteral("q %1 [").arg(i)),
               ChatMessage::make(ChatRole::assistant, QStringLiteral("a\n{\"x\": [1]}"), TokenUsage {1, 2, 3})};
        conversations.append(conversation);
    }
    return conversations;
}

QByteArray compactArray(const Conversations &conversations)
{
    QJsonArray array;
    for (const Conversation &conversation : conversations)
        array.append(conversation.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

class TestConversationFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

    QString filePath() const { return m_home->conversationsPath(); }

    void writeFile(const QByteArray &bytes) { QVERIFY(TestHome::writeFile(filePath(), bytes)); }

    QByteArray readFile() const { return TestHome::readFile(filePath()); }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void largeFileLoadsAsOneParseWouldAndSavesTheSameBytes_data()
    {
        QTest::addColumn<bool>("indented");
        QTest::newRow("compact") << false;
        QTest::newRow("indented") << true;
    }

    void largeFileLoadsAsOneParseWouldAndSavesTheSameBytes()
    {
        QFETCH(bool, indented);
        const Conversations inFile = manyConversations(200);
        QJsonArray array;
        for (const Conversation &conversation : inFile)
            array.append(conversation.toJson());
        writeFile(QJsonDocument(array).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact));

        Conversations expected = inFile;
        ConversationFile::sortNewestFirst(expected);
        ConversationFile file(filePath());
        QString problem;
        QCOMPARE(file.read(&problem), expected);
        const Conversations loaded = file.load();
        QCOMPARE(loaded, expected);

        // The saved bytes are compact even when the file that was read was indented.
        QVERIFY(file.save(loaded));
        QCOMPARE(readFile(), compactArray(expected));
    }

    void firstBadConversationInFileOrderIsReported_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown role") << QByteArray("\"role\":\"user\"") << QByteArray("\"role\":\"User\"")
                                      << QStringLiteral("[150].messages[0].role: \"User\" is not a role");
        QTest::newRow("missing time") << QByteArray("\"createdAt\":") << QByteArray("\"created\":")
                                      << QStringLiteral("[150].createdAt: missing");
        // Turns the object into an array of one object; the test adds the closing bracket, so the
        // JSON stays valid and only the shape is wrong.
        QTest::newRow("not an object") << QByteArray("{\"createdAt\":") << QByteArray("[{\"createdAt\":")
                                       << QStringLiteral("[150]: expected an object");
    }

    // Conversations 150 and 250 are broken the same way: the problem names 150.
    void firstBadConversationInFileOrderIsReported()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, problem);
        const Conversations inFile = manyConversations(300);
        QList<QByteArray> elements;
        for (const Conversation &conversation : inFile)
            elements.append(QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact));
        for (int broken : {150, 250}) {
            // Makes sure the text to replace is there; indexOf would otherwise give -1. Only the
            // first match is replaced, which is why the bad role is in messages[0].
            QVERIFY(elements[broken].contains(from));
            elements[broken].replace(elements[broken].indexOf(from), from.size(), to);
            if (to.startsWith('['))
                elements[broken].append(']');
        }
        writeFile('[' + elements.join(',') + ']');

        QString found;
        QCOMPARE(ConversationFile(filePath()).read(&found), std::nullopt);
        QCOMPARE(found, problem);
    }

    // A syntax error inside one conversation is reported where a parse of the whole file puts it.
    void syntaxErrorsNameTheirPlaceInTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray good = compactArray(manyConversations(40));
        QByteArray bareWord = good;
        // 13 is the length of "role":"user"; the replacement lacks the opening quote of the value.
        // Searching from the middle puts the error deep inside the array.
        bareWord.replace(bareWord.indexOf("\"role\":\"user\"", good.size() / 2), 13, "\"role\":user\"");
        QByteArray missingColon = good;
        // A space takes the colon's place, so the bytes before and after it keep their offsets.
        missingColon.replace(missingColon.indexOf("\"title\":", good.size() / 3), 8, "\"title\" ");
        QByteArray truncated = good.left(good.size() / 2);
        QTest::newRow("bare word") << bareWord;
        QTest::newRow("missing colon") << missingColon;
        QTest::newRow("truncated") << truncated;
        // Drops the comma at each such place; the parse stops at the first of them.
        QTest::newRow("missing comma between conversations")
            << QByteArray(good).replace("},{\"createdAt\"", "}{\"createdAt\"");
    }

    void syntaxErrorsNameTheirPlaceInTheFile()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        QJsonParseError whole;
        // The plain Qt parse of the same bytes supplies the offset that the message must end with.
        QJsonDocument::fromJson(content, &whole);
        QVERIFY(whole.error != QJsonParseError::NoError);

        QString problem;
        QCOMPARE(ConversationFile(filePath()).read(&problem), std::nullopt);
        QVERIFY2(problem.startsWith(QStringLiteral("not JSON: ")), qPrintable(problem));
        QVERIFY2(problem.endsWith(QStringLiteral(" at byte %1").arg(whole.offset)), qPrintable(problem));
    }
};

// No test here needs a window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestConversationFile)
#include "tst_conversationfile.moc"
