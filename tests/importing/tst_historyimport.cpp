#include "importing/historyimport.h"
#include "model/conversationfile.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"
#include "model/jsonread.h"
#include "testhome.h"

#include <QDir>
#include <QtTest>

// Exports of other services read message by message from small constructed files, and merged
// into a real store in a temporary home.
namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(ORVANE_IMPORT_FIXTURES "/") + name;
}

QUuid uuid(const char *text)
{
    return *JsonRead::parseUuid(QString::fromLatin1(text).toUpper());
}

Timestamp unixTime(double seconds)
{
    return {seconds - double(Timestamp::referenceUnixSeconds)};
}

Timestamp utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
}

struct Expected
{
    ChatRole role;
    QString content;
};

void compareMessages(const ChatMessages &messages, const QList<Expected> &expected)
{
    QCOMPARE(messages.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(messages.at(i).role, expected.at(i).role);
        QCOMPARE(messages.at(i).content, expected.at(i).content);
        QVERIFY(!messages.at(i).id.isNull());
        QVERIFY(!messages.at(i).usage);
    }
}

ImportedHistory readOk(const QString &path)
{
    const ImportReading reading = HistoryImport::read(path);
    if (!reading.history)
        qFatal("%s: %s", qPrintable(path), qPrintable(reading.problem));
    return *reading.history;
}

} // namespace

class TestHistoryImport : public QObject
{
    Q_OBJECT

private slots:
    void chatGptExportFollowsTheShownBranch()
    {
        const ImportedHistory history = readOk(fixture(QStringLiteral("chatgpt-conversations.json")));
        QCOMPARE(history.conversations.size(), 2);

        const Conversation &edited = history.conversations.at(0);
        QCOMPARE(edited.id, uuid("6a1b2c3d-0000-4000-8000-000000000001"));
        QCOMPARE(edited.title, QStringLiteral("Edited question"));
        QCOMPARE(edited.createdAt, unixTime(1700000000.5));
        QCOMPARE(edited.updatedAt, unixTime(1700000100.25));
        QCOMPARE(edited.providerID, std::nullopt);
        // The hidden system node and the tool call with its output stay out; the image leaves a
        // note where it was, the text parts are joined; the shown branch is the path.
        compareMessages(edited.messages,
                        {{ChatRole::user, QStringLiteral("[image not imported]\nWhat is 2+2?\nShow the steps.")},
                         {ChatRole::assistant, QStringLiteral("It is **4**.")},
                         {ChatRole::user, QStringLiteral("And 5+5?")},
                         {ChatRole::assistant, QStringLiteral("10")}});
        QCOMPARE(edited.messages.at(0).id, uuid("6a1b2c3d-0000-4000-8000-0000000000a1"));
        // The question asked first and its answer are the earlier version of the edited one.
        const ChatMessage &editedQuestion = edited.messages.at(2);
        QCOMPARE(editedQuestion.versionIndex, 1);
        QCOMPARE(editedQuestion.otherVersions.size(), 1);
        compareMessages(editedQuestion.otherVersions.first(),
                        {{ChatRole::user, QStringLiteral("And 3+3?")}, {ChatRole::assistant, QStringLiteral("6")}});
        for (qsizetype row : {0, 1, 3})
            QVERIFY(edited.messages.at(row).otherVersions.isEmpty());

        // Without a title it is derived; a missing update time is the creation time; an empty
        // reply is left out, a system prompt with text is kept.
        const Conversation &untitled = history.conversations.at(1);
        QCOMPARE(untitled.title, QStringLiteral("Name a colour"));
        QCOMPARE(untitled.createdAt, unixTime(1690000000));
        QCOMPARE(untitled.updatedAt, unixTime(1690000000));
        compareMessages(untitled.messages,
                        {{ChatRole::system, QStringLiteral("Answer tersely.")},
                         {ChatRole::user, QStringLiteral("  Name a\ncolour  ")}});

        QCOMPARE(history.toolMessages, 2);
        QCOMPARE(history.emptyMessages, 1);
        QCOMPARE(history.nonTextParts, 1);
        QCOMPARE(history.summary(),
                 QStringLiteral("Imported 2 conversations. Left out: 2 tool messages, 1 empty message, 1 image or "
                                "file (noted in its message)."));
    }

    void claudeExportReadsTextAndBlocks()
    {
        const ImportedHistory history = readOk(fixture(QStringLiteral("claude-conversations.json")));
        QCOMPARE(history.conversations.size(), 2);

        const Conversation &plain = history.conversations.at(0);
        QCOMPARE(plain.id, uuid("7b000000-0000-4000-8000-000000000001"));
        QCOMPARE(plain.title, QStringLiteral("Plain text messages"));
        QCOMPARE(plain.createdAt, utc(2024, 3, 1, 12, 34, 56, 789));
        QCOMPARE(plain.updatedAt, utc(2024, 3, 1, 12, 40, 0));
        compareMessages(plain.messages,
                        {{ChatRole::user, QStringLiteral("Hi there")},
                         {ChatRole::assistant, QStringLiteral("Hello! How can I help?")}});
        QCOMPARE(plain.messages.at(1).id, uuid("7b000000-0000-4000-8000-0000000000b2"));

        // Content blocks win over "text"; other blocks and files leave notes; offsets become UTC.
        const Conversation &blocks = history.conversations.at(1);
        QCOMPARE(blocks.createdAt, utc(2024, 5, 2, 6, 0, 0));
        QCOMPARE(blocks.updatedAt, utc(2024, 5, 2, 6, 5, 30, 500));
        compareMessages(blocks.messages,
                        {{ChatRole::user, QStringLiteral("Summarise the file\n[file not imported: notes.txt]")},
                         {ChatRole::assistant, QStringLiteral("Looking.\n[tool use not imported]\nDone.")}});
        QCOMPARE(blocks.messages.at(1).reasoning, QStringLiteral("The user wants a summary."));
        QCOMPARE(blocks.messages.at(0).reasoning, QString());
        QVERIFY(blocks.title.startsWith(QStringLiteral("Summarise the file")));
        QCOMPARE(history.emptyMessages, 1);
        QCOMPARE(history.nonTextParts, 2);
        QCOMPARE(history.toolMessages, 0);
    }

    void idsAreStableAcrossReadings()
    {
        // Ids that are not UUIDs give the same derived UUID each time, and differ per service.
        for (const QString &name :
             {QStringLiteral("chatgpt-conversations.json"), QStringLiteral("claude-conversations.json")}) {
            const ImportedHistory first = readOk(fixture(name));
            QCOMPARE(readOk(fixture(name)).conversations, first.conversations);
        }
        const Conversation chatGpt = readOk(fixture(QStringLiteral("chatgpt-conversations.json"))).conversations.at(1);
        const Conversation claude = readOk(fixture(QStringLiteral("claude-conversations.json"))).conversations.at(1);
        QVERIFY(chatGpt.id != claude.id);
        QVERIFY(chatGpt.messages.at(0).id != claude.messages.at(0).id);
    }

    void zipOfAnExportReadsLikeItsJson()
    {
        const ImportedHistory zipped = readOk(fixture(QStringLiteral("claude-export.zip")));
        const ImportedHistory plain = readOk(fixture(QStringLiteral("claude-conversations.json")));
        QCOMPARE(zipped.conversations, plain.conversations);
        QCOMPARE(zipped.summary(), plain.summary());
    }

    void filesOfNeitherFormatAreRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");

        QTest::newRow("not JSON") << QByteArray("conversations") << QStringLiteral("not JSON");
        QTest::newRow("an object") << QByteArray(R"({"mapping": {}})") << QStringLiteral("not a JSON array");
        QTest::newRow("our own backup") << TestHome::readFile(fixture(QStringLiteral("not-an-export.json")))
                                        << QStringLiteral("neither");
        QTest::newRow("a broken conversation")
            << QByteArray(R"([{"mapping": {}, "title": "ok"}, {"mapping": [], "title": "bad"}])")
            << QStringLiteral("conversation 2: \"mapping\" is not an object");
        QTest::newRow("a zip without conversations")
            << TestHome::readFile(fixture(QStringLiteral("no-conversations.zip")))
            << QStringLiteral("holds no conversations.json");
        QTest::newRow("a cut-off zip") << TestHome::readFile(fixture(QStringLiteral("claude-export.zip"))).left(300)
                                       << QStringLiteral("zip");
    }

    void filesOfNeitherFormatAreRejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const ImportReading reading = HistoryImport::readBytes(bytes);
        QVERIFY(!reading.history);
        QVERIFY(!reading.cancelled);
        QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
        // Every refusal names what was expected.
        QVERIFY2(reading.problem.contains(QStringLiteral("expected the conversations.json of a ChatGPT export"))
                     || reading.problem.startsWith(QStringLiteral("conversation ")),
                 qPrintable(reading.problem));
    }

    void progressCanStopTheReading()
    {
        QList<qsizetype> seen;
        const ImportReading reading = HistoryImport::read(fixture(QStringLiteral("chatgpt-conversations.json")),
                                                          [&](qsizetype done, qsizetype total) {
                                                              seen.append(done);
                                                              return total == 2 && done < 1;
                                                          });
        QVERIFY(reading.cancelled);
        QVERIFY(!reading.history);
        QCOMPARE(seen, (QList<qsizetype> {0, 1}));
    }

    void importMergesByIdAfterASnapshot()
    {
        TestHome home;
        ConversationStore store(home.conversationsPath());
        const Conversation own = store.newChat(std::nullopt);
        store.flush();
        HistorySnapshots snapshots(store.filePath());
        const ImportedHistory history = readOk(fixture(QStringLiteral("chatgpt-conversations.json")));

        QCOMPARE(HistoryImport::apply(history, store, snapshots), std::nullopt);
        QCOMPARE(store.conversations().size(), 3);
        const QList<HistorySnapshots::Entry> taken = snapshots.list();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().kind, HistorySnapshots::Kind::beforeImport);
        QCOMPARE(HistorySnapshots::conversationCount(taken.first().path), 1);

        // The same export again adds nothing and changes nothing.
        const Conversations once = store.conversations();
        QCOMPARE(HistoryImport::apply(readOk(fixture(QStringLiteral("chatgpt-conversations.json"))), store, snapshots),
                 std::nullopt);
        QCOMPARE(store.conversations(), once);
        QString problem;
        QCOMPARE(ConversationFile(store.filePath()).read(&problem), std::optional(once));
        QVERIFY(store.conversations().contains(own));
    }

    void importIsRefusedWhenNoSnapshotCanBeKept()
    {
        TestHome home;
        ConversationStore store(home.conversationsPath());
        store.newChat(std::nullopt);
        store.flush();
        HistorySnapshots snapshots(store.filePath());
        // A file where the snapshot folder would go.
        QVERIFY(TestHome::writeFile(snapshots.folder(), "in the way"));
        const QByteArray before = TestHome::readFile(store.filePath());

        const auto problem
            = HistoryImport::apply(readOk(fixture(QStringLiteral("claude-conversations.json"))), store, snapshots);
        QVERIFY(problem);
        QVERIFY2(problem->contains(QStringLiteral("snapshot")), qPrintable(*problem));
        QCOMPARE(store.conversations().size(), 1);
        QCOMPARE(TestHome::readFile(store.filePath()), before);
    }
};

QTEST_GUILESS_MAIN(TestHistoryImport)
#include "tst_historyimport.moc"
