/*
 * Runs chat imports and snapshot restores through a HistoryController and checks what they leave
 * in the store, in the store's file, in the note and in the snapshot list. The tests start an
 * action, spin the event loop until importing() is false where a worker is involved, and then
 * compare. One conversation created in init() marks the untouched state, so "nothing changed"
 * means the store holds exactly that one. The objects depend on one another: home, store,
 * controller and model tester are built in that order and taken down in reverse.
 */
#include "engine/historycontroller.h"
#include "fakefilechooser.h"
#include "model/conversationfile.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The settings window's history section over a real store in a temporary home: imports read on
// the worker and applied whole, or not at all, and restores from the snapshot list.
namespace {

// The macro is joined to "/" as adjacent string literals at compile time, so the build has to
// define ORVANE_IMPORT_FIXTURES as a quoted string.
QString fixture(const QString &name)
{
    return QStringLiteral(ORVANE_IMPORT_FIXTURES "/") + name;
}

// A ChatGPT-shaped export of `count` one-message conversations.
QByteArray manyConversations(int count)
{
    QJsonArray conversations;
    for (int i = 0; i < count; ++i) {
        const QJsonObject message {
            {QStringLiteral("id"), QStringLiteral("m%1").arg(i)},
            {QStringLiteral("author"), QJsonObject {{QStringLiteral("role"), QStringLiteral("user")}}},
            {QStringLiteral("content"),
             QJsonObject {{QStringLiteral("content_type"), QStringLiteral("text")},
                          {QStringLiteral("parts"), QJsonArray {QStringLiteral("Question %1").arg(i)}}}}};
        // The mapping is a tree with the single node "n", which current_node also names, so the
        // path to the current message is one node long with no children.
        const QJsonObject node {{QStringLiteral("message"), message}, {QStringLiteral("children"), QJsonArray()}};
        // Ids, titles and times are all derived from i, so no two conversations collide: number 5
        // is "c5", "Chat 5", at 1700000005.
        conversations.append(QJsonObject {{QStringLiteral("id"), QStringLiteral("c%1").arg(i)},
                                          {QStringLiteral("title"), QStringLiteral("Chat %1").arg(i)},
                                          {QStringLiteral("create_time"), 1700000000 + i},
                                          {QStringLiteral("update_time"), 1700000000 + i},
                                          {QStringLiteral("current_node"), QStringLiteral("n")},
                                          {QStringLiteral("mapping"), QJsonObject {{QStringLiteral("n"), node}}}});
    }
    return QJsonDocument(conversations).toJson(QJsonDocument::Compact);
}

// Waiting has to spin the event loop rather than block, because the worker's progress and result
// are delivered on this thread.
void waitUntilIdle(const HistoryController &history)
{
    QTRY_VERIFY_WITH_TIMEOUT(!history.importing(), 60000);
}

} // namespace

class TestHistoryController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home.emplace();
        m_store.emplace(m_home->conversationsPath());
        // Every expected count includes this conversation, and tests that expect no change compare
        // the whole store with it.
        m_own = m_store->newChat(std::nullopt);
        // Tests read the store's file as raw bytes before they act, so the new conversation must
        // be on disk by then.
        m_store->flush();
        m_history.emplace();
        // Attached before the controller gets its store, so the model is also checked while
        // setChats() fills it.
        m_tester.emplace(m_history->snapshots(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_history->setChats(&*m_store);
        m_history->setFileChooser(&m_dialogs);
    }

    void cleanup()
    {
        // The tester watches a model that belongs to the controller, the controller works on the
        // store, and the store's file lies in the home, so each goes before what it uses.
        m_tester.reset();
        m_history.reset();
        m_store.reset();
        m_home.reset();
    }

    void importFromTheDialogWithProgress()
    {
        const QString file = m_home->path() + QStringLiteral("/conversations.json");
        QVERIFY(TestHome::writeFile(file, manyConversations(2000)));
        QList<double> progress;
        connect(&*m_history, &HistoryController::progressChanged, this,
                [&] { progress.append(m_history->progress()); });
        QSignalSpy ended(&*m_history, &HistoryController::importEnded);
        // The answer must be in place before importChats(), which asks the chooser within the
        // call; the request is already recorded when it returns.
        m_dialogs.answer = file;
        m_history->importChats();
        QCOMPARE(m_dialogs.openRequests.size(), 1);
        QCOMPARE(m_dialogs.openRequests.first().title, QStringLiteral("Import Chats"));
        // The call returns with the import still running, so the caller sees importing() as true
        // before any event is processed.
        QVERIFY(m_history->importing());
        waitUntilIdle(*m_history);

        QCOMPARE(ended.size(), 1);
        QCOMPARE(m_history->note(), QStringLiteral("Imported 2000 conversations."));
        // 2000 imported conversations plus the one from init().
        QCOMPARE(m_store->conversations().size(), 2001);
        QCOMPARE(m_history->progress(), 1.0);
        // Progress may repeat a value but may not go backwards.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(progress.first() >= 0);
        // The history before the import is listed, ready to be restored.
        QCOMPARE(m_history->snapshots()->rowCount(), 1);
        const QModelIndex first = m_history->snapshots()->index(0);
        QCOMPARE(first.data(SnapshotListModel::ReasonRole).toString(), QStringLiteral("Before import"));
        // The row appears before its conversation count is known, hence the wait. The count is
        // that of the history before the import, the one conversation from init().
        QTRY_COMPARE_WITH_TIMEOUT(first.data(SnapshotListModel::ConversationsRole).toString(),
                                  QStringLiteral("1 conversation"), 30000);
        QString problem;
        // There is no flush before this read: once the controller is idle, the import has to be in
        // the file as well as in memory.
        QCOMPARE(ConversationFile(m_store->filePath()).read(&problem)->size(), 2001);
    }

    void cancelledImportChangesNothing()
    {
        const QString file = m_home->path() + QStringLiteral("/conversations.json");
        QVERIFY(TestHome::writeFile(file, manyConversations(3000)));
        const QByteArray before = TestHome::readFile(m_store->filePath());
        QSignalSpy ended(&*m_history, &HistoryController::importEnded);
        m_history->importFile(file);
        // Called with no event loop turn after the start, so nothing from the worker can have been
        // applied yet. Cancelling takes effect within the call: importing() is false, the note is
        // set and importEnded has been sent once.
        m_history->cancelImport();
        QVERIFY(!m_history->importing());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(m_history->note(), QStringLiteral("Import cancelled; nothing was changed."));
        // However far the worker got, nothing of it arrives: gone with the controller, which
        // waits for it, and whatever it posted is dropped.
        m_tester.reset();
        m_history.reset();
        QCoreApplication::processEvents();
        QCOMPARE(m_store->conversations(), Conversations {m_own});
        QCOMPARE(TestHome::readFile(m_store->filePath()), before);
        // Read through a new HistorySnapshots on the same path, since the controller is gone. A
        // cancelled import must not leave a "Before import" entry behind.
        QVERIFY(HistorySnapshots(m_store->filePath()).list().isEmpty());
    }

    void failedImportSaysWhatWasExpected()
    {
        const QByteArray before = TestHome::readFile(m_store->filePath());
        m_history->importFile(fixture(QStringLiteral("not-an-export.json")));
        waitUntilIdle(*m_history);
        // Just the start of the note is fixed; printing the whole note on failure shows what
        // followed it.
        QVERIFY2(m_history->note().startsWith(QStringLiteral("Import failed: expected the conversations.json of a "
                                                             "ChatGPT export")),
                 qPrintable(m_history->note()));
        QCOMPARE(TestHome::readFile(m_store->filePath()), before);
        // The snapshot belongs to applying an import, so a file that is refused adds no row.
        QCOMPARE(m_history->snapshots()->rowCount(), 0);
    }

    void restoreFromTheList()
    {
        m_history->importFile(fixture(QStringLiteral("claude-export.zip")));
        waitUntilIdle(*m_history);
        // The export adds two conversations to the one from init().
        QCOMPARE(m_store->conversations().size(), 3);
        QCOMPARE(m_history->snapshots()->rowCount(), 1);

        // Row 0 is the snapshot taken before the import. The restore is done when the call
        // returns, so the store goes from 3 conversations back to 1 without a wait.
        m_history->restore(0);
        QCOMPARE(m_store->conversations(), Conversations {m_own});
        QVERIFY2(m_history->note().startsWith(QStringLiteral("Restored the snapshot of ")),
                 qPrintable(m_history->note()));
        // The state before the restore is the newest snapshot now.
        QCOMPARE(m_history->snapshots()->rowCount(), 2);
        const QModelIndex newest = m_history->snapshots()->index(0);
        QCOMPARE(newest.data(SnapshotListModel::ReasonRole).toString(), QStringLiteral("Before restore"));
        QTRY_COMPARE_WITH_TIMEOUT(newest.data(SnapshotListModel::ConversationsRole).toString(),
                                  QStringLiteral("3 conversations"), 30000);
        // A row that is not there does nothing.
        m_history->restore(7);
        QCOMPARE(m_store->conversations(), Conversations {m_own});
    }

private:
    // Held as optionals so that init() can build fresh objects for each test and cleanup() can
    // choose the order in which they go.
    std::optional<TestHome> m_home;
    std::optional<ConversationStore> m_store;
    std::optional<HistoryController> m_history;
    std::optional<QAbstractItemModelTester> m_tester;
    // A plain member that init() does not rebuild, so whatever it has recorded stays for later
    // tests.
    FakeFileChooser m_dialogs;
    Conversation m_own;
};

QTEST_GUILESS_MAIN(TestHistoryController)
#include "tst_historycontroller.moc"
