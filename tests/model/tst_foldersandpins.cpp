/*
 * Tests how pins and folders are kept across three places: the conversation records, the folder
 * list in the preferences and the backup payload. Most tests write through one object and read
 * back through a fresh one, so that they check what was stored and not what was held in memory.
 * Conversations refer to a folder only by its ID, so the folder store has to be joined to a
 * conversation store before removing a folder can clear that reference. Unreadable input must give
 * an error that names the exact key.
 */
#include "export/configpayload.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/jsonread.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Opens the settings the folder store uses, so a test can plant or inspect the raw value.
// QSettings can't be copied or moved, so this has to return a temporary directly. Objects opened
// on the same settings in one process see each other's changes at once.
QSettings preferences()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

// A conversation with both optional keys set, the starting point for the round trips. Each call
// creates a new folder ID, so a test that needs the same conversation twice must keep the result
// instead of calling again.
Conversation filed()
{
    Conversation conversation = Conversation::make(std::nullopt, Timestamp {1000});
    conversation.title = QStringLiteral("Filed");
    conversation.messages = {ChatMessage::make(ChatRole::user, QStringLiteral("hi"))};
    conversation.pinned = true;
    conversation.folderID = QUuid::createUuid();
    return conversation;
}

} // namespace

// Pins and folders: the optional keys of a conversation, the folders in the preferences and in
// the backup, each read by a reader that knows nothing of them and each older file read as before.
class FoldersAndPinsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with a new
    // TestHome instead of the one the previous test used.
    void init() { m_home = std::make_unique<TestHome>(); }

    void conversationKeysAreOptionalBothWays()
    {
        const Conversation conversation = filed();
        const QJsonObject written = conversation.toJson();
        QCOMPARE(written.value("pinned"), QJsonValue(true));
        QCOMPARE(written.value("folderID").toString(), JsonRead::uuidString(*conversation.folderID));
        QCOMPARE(Conversation::fromJson(written, QString(), nullptr), conversation);

        // Without them, the record is exactly what was written before they existed.
        Conversation plain = conversation;
        plain.pinned = false;
        plain.folderID.reset();
        QJsonObject older = written;
        older.remove("pinned");
        older.remove("folderID");
        // An unset pin or folder must leave its key out altogether; writing "pinned": false or an
        // empty folder ID would make this comparison fail.
        QCOMPARE(plain.toJson(), older);
        QCOMPARE(Conversation::fromJson(older, QString(), nullptr), plain);
        // An unpinned conversation may still say so.
        older.insert("pinned", false);
        QCOMPARE(Conversation::fromJson(older, QString(), nullptr), plain);
    }

    void badKeysAreRejected_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("pinned text") << "pinned" << QJsonValue("yes") << "c.pinned: expected true or false";
        QTest::newRow("folder not a UUID")
            << "folderID" << QJsonValue("inbox") << "c.folderID: \"inbox\" is not a UUID";
        QTest::newRow("folder number") << "folderID" << QJsonValue(3) << "c.folderID: expected a string";
    }
    void badKeysAreRejected()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        // Starts from a valid record and replaces a single value, so the bad key is the only
        // possible cause of the error. The "c" passed to the reader is the path prefix that the
        // expected messages begin with.
        QJsonObject object = filed().toJson();
        object.insert(key, value);
        QString problem;
        QVERIFY(!Conversation::fromJson(object, QStringLiteral("c"), &problem));
        QCOMPARE(problem, error);
    }

    void storePinsAndFilesWithoutReordering()
    {
        const QString path = m_home->conversationsPath();
        const QUuid folder = QUuid::createUuid();
        QList<QUuid> order;
        Timestamp olderUpdated;
        {
            ConversationStore store(path);
            const Conversation older = store.newChat(std::nullopt);
            store.newChat(std::nullopt);
            // New chats go to the front, so this records the second chat and then the older one.
            // With the chat prepended below, order has three IDs and order.last() is still the
            // older chat.
            for (const ConversationSummary &summary : store.summaries())
                order.append(summary.id);
            // Taken before pinning and filing, to show after the reload that neither counts as an
            // update to the conversation.
            olderUpdated = store.conversation(older.id)->updatedAt;
            QSignalSpy changed(store.model(), &QAbstractItemModel::dataChanged);
            store.setPinned(older.id, true);
            store.setFolder(older.id, folder);
            QCOMPARE(changed.size(), 2);
            // Setting the value it already has must not signal, so the count stays at two: one for
            // the pin and one for the folder.
            store.setPinned(older.id, true);
            QCOMPARE(changed.size(), 2);
            const QModelIndex row = store.model()->index(store.model()->indexOf(older.id));
            QCOMPARE(row.data(ConversationListModel::PinnedRole), QVariant(true));
            QCOMPARE(row.data(ConversationListModel::FolderIDRole).toString(), JsonRead::uuidString(folder));

            const Conversation inFolder = store.newChat(std::nullopt, folder, QStringLiteral("Be brief."));
            QCOMPARE(store.conversation(inFolder.id)->systemPrompt, QStringLiteral("Be brief."));
            QCOMPARE(store.conversation(inFolder.id)->folderID, folder);
            order.prepend(inFolder.id);
            // The changes must be on disk before this store goes out of scope, because the next
            // one reads the same path from scratch.
            store.flush();
        }
        ConversationStore store(path);
        QList<QUuid> read;
        for (const ConversationSummary &summary : store.summaries())
            read.append(summary.id);
        // Holds only if pinning left the older chat last: the pin is a stored flag and doesn't
        // move the conversation in the summaries.
        QCOMPARE(read, order);
        const Conversation older = *store.conversation(order.last());
        QVERIFY(older.pinned);
        QCOMPARE(older.folderID, folder);
        QCOMPARE(older.updatedAt, olderUpdated);

        // Deleting the folder keeps its conversations, in no folder.
        store.clearFolder(folder);
        // Two of the three conversations were in the folder, the older one and the one created in
        // it. Clearing touches the folder reference alone, so all three remain and the pin
        // survives.
        for (const Conversation &conversation : store.conversations())
            QVERIFY(!conversation.folderID);
        QCOMPARE(store.summaries().size(), 3);
        QVERIFY(store.conversation(order.last())->pinned);
        store.flush();
    }

    void foldersLiveInThePreferences()
    {
        ConversationStore chats(m_home->conversationsPath());
        FolderStore folders;
        // Checks the model's signals and indexes during every change below, and reports an
        // inconsistency as a failure of this test.
        QAbstractItemModelTester tester(&folders, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Removing a folder reaches the conversations through this link. The conversation store is
        // declared before the folder store and so outlives it.
        folders.setChats(&chats);
        // Another window's store follows what this one writes.
        FolderStore other;
        // A name of nothing but spaces creates no folder and returns an empty ID. Otherwise create
        // returns the new folder's ID as text, which the calls below pass back.
        QCOMPARE(folders.create(QStringLiteral("  ")), QString());
        const QString work = folders.create(QStringLiteral(" Work "));
        const QString home = folders.create(QStringLiteral("Home"));
        folders.rename(work, QStringLiteral("Job"));
        folders.rename(work, QStringLiteral(""));
        folders.setSystemPrompt(work, QStringLiteral("Formal, please."));
        folders.setCollapsed(home, true);
        QCOMPARE(other.folders(), folders.folders());

        const Conversation conversation = chats.newChat(std::nullopt);
        chats.setFolderText(JsonRead::uuidString(conversation.id), work);
        folders.remove(work);
        QVERIFY(!chats.conversation(conversation.id)->folderID);
        QVERIFY(chats.conversation(conversation.id));

        // Built after all the changes, so it can know the folders only from the preferences: the
        // removed one is gone and Home is still collapsed.
        FolderStore again;
        QCOMPARE(again.folders().size(), 1);
        const Folder kept = again.folders().first();
        QCOMPARE(kept.name, QStringLiteral("Home"));
        QVERIFY(kept.collapsed);
        QCOMPARE(other.folders(), again.folders());
        const QJsonArray stored = QJsonDocument::fromJson(preferences().value("folders.v1").toByteArray()).array();
        QCOMPARE(stored.size(), 1);
        // Optional keys only when set.
        QCOMPARE(stored.first().toObject().keys(), (QStringList {"collapsed", "id", "name"}));
        chats.flush();
    }

    void unreadableFoldersAreKept()
    {
        // Planted before the store is built, since the store reads it then. The text is valid
        // JSON, but the ID is a number, so the problem names the first element's id.
        preferences().setValue("folders.v1", QByteArray("[{\"id\": 1}]"));
        FolderStore folders;
        QVERIFY2(folders.loadProblem().contains("folders.v1[0].id"), qPrintable(folders.loadProblem()));
        QCOMPARE(folders.rowCount(), 0);
        // After a failed load neither creating nor merging may write, because saving the empty
        // list in memory would destroy the stored folders. The last comparison checks that the
        // bytes are unchanged.
        QCOMPARE(folders.create(QStringLiteral("New")), QString());
        folders.merge({{QUuid::createUuid(), QStringLiteral("Imported"), {}, false}});
        QCOMPARE(preferences().value("folders.v1").toByteArray(), QByteArray("[{\"id\": 1}]"));
    }

    void backupCarriesFolders()
    {
        ConfigPayload payload;
        payload.conversations = {filed()};
        // This second call to filed() gives a different folder ID from the conversation's, so the
        // round trip also shows that a conversation may name a folder that is not in the list.
        payload.folders = {{*filed().folderID, QStringLiteral("Work"), QStringLiteral("Formal."), true}};
        QString error;
        const QByteArray written = payload.toJson();
        QCOMPARE(ConfigPayload::fromJson(written, &error), payload);

        // A reader that ignores the key still reads everything else.
        QJsonObject object = QJsonDocument::fromJson(written).object();
        QVERIFY(object.contains("folders"));
        object.remove("folders");
        ConfigPayload withoutFolders = payload;
        withoutFolders.folders.clear();
        QCOMPARE(ConfigPayload::fromJson(QJsonDocument(object).toJson(), &error), withoutFolders);
        // No folders, no key: the file is what it was before folders.
        QVERIFY(!QJsonDocument::fromJson(withoutFolders.toJson()).object().contains("folders"));

        // Puts back the key removed above with a bad ID. One bad folder makes the whole payload
        // fail instead of being skipped, and the error gives its index.
        object.insert("folders", QJsonArray {QJsonObject {{"id", "x"}, {"name", "Bad"}}});
        QVERIFY(!ConfigPayload::fromJson(QJsonDocument(object).toJson(), &error));
        QCOMPARE(error, QStringLiteral("folders[0].id: \"x\" is not a UUID"));
    }
};

QTEST_GUILESS_MAIN(FoldersAndPinsTest)
#include "tst_foldersandpins.moc"
