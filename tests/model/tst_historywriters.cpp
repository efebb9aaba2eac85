/*
 * Checks that the history survives several writers: merging two versions, saving in bursts,
 * copying unchanged parts of the last file, loading late and being killed in the middle of a save.
 * Changes go into a ConversationStore, whose saves are queued until flush() or the destructor has
 * them on disk; the tests then read the file themselves and compare it with a full encode or a
 * decoded list. Changes by another writer reach a store when it saves, or later through the event
 * loop, which is why some checks wait and others do not. The merge rules are also tested alone,
 * without files.
 */
#include "model/conversationcodec.h"
#include "model/conversationstore.h"
#include "model/historymerge.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The conversations file with its writer thread, a second writer beside it and writers killed
// while they save: real files in a temporary home, the real store on both sides.
namespace {

// With fixed times the order of the list is known in advance. The low values also make these older
// than a chat created during the test, which therefore lands in front of them.
Conversation conversationAt(double updatedAt, const QString &title)
{
    Conversation conversation = Conversation::make(std::nullopt, Timestamp {updatedAt});
    conversation.title = title;
    return conversation;
}

// The reply is the text twice, so the two messages differ and their sizes change with the text.
ChatMessages said(const QString &text)
{
    return {ChatMessage::make(ChatRole::user, text), ChatMessage::make(ChatRole::assistant, text + text)};
}

// What a save of these conversations must write, byte for byte.
QByteArray encodedFile(const Conversations &conversations)
{
    // The pieces are joined by bare commas with no white space, so two conversations A and B give
    // "[A,B]" and an empty list gives "[]".
    QByteArrayList pieces;
    for (const Conversation &conversation : conversations)
        pieces.append(ConversationCodec::encode(conversation));
    return '[' + pieces.join(',') + ']';
}

// The id and title of each, sorted, for comparing lists whose order depends on the clock.
QStringList contentOf(const Conversations &conversations)
{
    QStringList content;
    for (const Conversation &conversation : conversations)
        content.append(conversation.id.toString() + u' ' + conversation.title);
    content.sort();
    return content;
}

// Merge cases are written "name@time", with "*" for a conversation this writer changed.
QUuid idNamed(const QString &name)
{
    // The table lasts for the whole run, so "a" has the same id in ours, in theirs and in the
    // deleted set. Without that the merge would see unrelated conversations.
    static QHash<QString, QUuid> ids;
    if (!ids.contains(name))
        ids.insert(name, QUuid::createUuid());
    return ids.value(name);
}

// Turns "a@2 b@3*" into an unchanged entry a at time 2 and a changed entry b at time 3. The order
// of the text is kept, since the merge uses our order to settle ties. Each token needs its "@", as
// the time is read from the second part.
HistoryEntries entriesOf(const QString &text, const QString &source)
{
    HistoryEntries entries;
    for (QString token : text.split(u' ', Qt::SkipEmptyParts)) {
        // The star has to go before the split, or "3*" would not convert to a number and the time
        // would become 0.
        const bool changed = token.endsWith(u'*');
        token.remove(u'*');
        const QStringList parts = token.split(u'@');
        const Timestamp at {parts.at(1).toDouble()};
        // The source takes the place of the title, so a merged entry shows which side it was taken
        // from. The last value is nonzero for an entry with a change of our own.
        entries.append({{idNamed(parts.at(0)), source, std::nullopt, at, at, 0}, {}, {}, changed ? 1u : 0u});
    }
    return entries;
}

} // namespace

class TestHistoryWriters : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

    QString path() const { return m_home->conversationsPath(); }

    // Decodes the file without going through a store, so a store's memory cannot hide a bad file.
    // A file that does not decode ends the run through qFatal, because the checking macros of
    // QtTest return without a value and cannot be used here.
    Conversations inFile() const
    {
        QString problem;
        const auto conversations = ConversationCodec::decodeArray(TestHome::readFile(path()), &problem);
        if (!conversations)
            qFatal("the conversations file is not whole: %s\n%s", qPrintable(problem),
                   TestHome::readFile(path()).constData());
        return *conversations;
    }

    std::unique_ptr<ConversationStore> makeStore()
    {
        auto store = std::make_unique<ConversationStore>(path());
        // Checks the model's signals and indexes whenever it changes and reports a broken rule as
        // a test failure. The store is its parent, so it goes away with the store.
        new QAbstractItemModelTester(store->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     store.get());
        return store;
    }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    // A row gives our list, their list and the ids we deleted. An entry of ours without a star is
    // only what we last read, so its absence from theirs means they deleted it; a starred one is
    // our own work and stays.
    void mergeKeepsBothWritersWork_data()
    {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("expected"); // "name/o" from ours, "name/t" from theirs
        QTest::newRow("they added") << "a@2"
                                    << "a@2 b@3"
                                    << ""
                                    << "b/t a/t";
        QTest::newRow("we added") << "c@5* a@2"
                                  << "a@2"
                                  << ""
                                  << "c/o a/t";
        QTest::newRow("they deleted one we kept") << "a@2 b@1"
                                                  << "a@2"
                                                  << ""
                                                  << "a/t";
        // Without the id in the deleted set, b would look just like the conversation they added in
        // the first row and would come back.
        QTest::newRow("we deleted one they kept") << "a@2"
                                                  << "a@2 b@1"
                                                  << "b"
                                                  << "a/t";
        // Our change wins even though theirs has the later time, 6 against 4. The times order the
        // result but do not decide a conflict.
        QTest::newRow("both changed one: ours wins") << "a@4*"
                                                     << "a@6"
                                                     << ""
                                                     << "a/o";
        QTest::newRow("they changed one we did not") << "a@2 b@1"
                                                     << "a@2 b@9"
                                                     << ""
                                                     << "b/t a/t";
        QTest::newRow("they deleted one we changed: ours stays") << "a@2 b@3*"
                                                                 << "a@2"
                                                                 << ""
                                                                 << "b/o a/t";
        // w has the highest time and comes first. x, y and z are all at 1: ours keep their order,
        // and theirs follow.
        QTest::newRow("sorted newest first, ties in our order") << "x@1* y@1*"
                                                                << "z@1 w@7"
                                                                << ""
                                                                << "w/t x/o y/o z/t";
    }

    void mergeKeepsBothWritersWork()
    {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, deleted);
        QFETCH(QString, expected);
        QSet<QUuid> deletedIds;
        for (const QString &name : deleted.split(u' ', Qt::SkipEmptyParts))
            deletedIds.insert(idNamed(name));

        const HistoryEntries merged = HistoryMerge::merged(entriesOf(ours, QStringLiteral("o")),
                                                           entriesOf(theirs, QStringLiteral("t")), deletedIds);

        QStringList got;
        for (const HistoryEntry &entry : merged) {
            // Finds the name again by comparing ids. A "?" in the result stands for an entry whose
            // id was in neither list.
            const QString name = [&] {
                for (const QString &token : (ours + u' ' + theirs).split(u' ', Qt::SkipEmptyParts)) {
                    const QString candidate = token.section(u'@', 0, 0);
                    if (idNamed(candidate) == entry.summary.id)
                        return candidate;
                }
                return QStringLiteral("?");
            }();
            got.append(name + u'/' + entry.summary.title);
        }
        QCOMPARE(got.join(u' '), expected);
    }

    // Saves submitted while others are still being written end with the newest state on disk,
    // and a flush in the middle of the burst finds the state of that moment there.
    void aBurstOfChangesEndsAsTheNewestState()
    {
        auto store = makeStore();
        QList<QUuid> ids;
        for (int i = 0; i < 3; ++i)
            ids.append(store->newChat(std::nullopt).id);
        // The 40 passes go round the three chats, with a rename of a neighbouring chat on every
        // fourth, so many saves are asked for in quick succession.
        for (int i = 0; i < 40; ++i) {
            store->updateMessages(ids.at(i % 3), said(QString::number(i)));
            if (i % 4 == 0)
                store->rename(ids.at((i + 1) % 3), QStringLiteral("renamed %1").arg(i));
            // Lets queued events be handled now and then, so changes are made both before and
            // after such handling.
            if (i % 5 == 0)
                QCoreApplication::processEvents();
            // Pass 20 also renames and handles events, so the flush meets a mix of changes and
            // must not stop at an older state.
            if (i == 20) {
                store->flush();
                QCOMPARE(TestHome::readFile(path()), encodedFile(store->conversations()));
            }
        }
        // Copied before the flush, so the check also fails if flushing alters the state instead of
        // only writing it.
        const Conversations last = store->conversations();
        store->flush();
        QCOMPARE(TestHome::readFile(path()), encodedFile(last));
        QCOMPARE(makeStore()->conversations(), last);
    }

    void quittingWritesWhatIsQueued()
    {
        auto store = makeStore();
        const Conversation created = store->newChat(std::nullopt);
        store->updateMessages(created.id, said(QStringLiteral("before quitting")));
        const Conversations last = store->conversations();
        // There is no flush: destroying the store has to write the queued state before it returns.
        store.reset();
        QCOMPARE(inFile(), last);
    }

    // Unchanged conversations are copied from the last file, changed ones encoded; the file is
    // the one a full encode gives, whether the last file was someone else's or our own.
    void aCopyingSaveWritesWhatAFullEncodeWrites()
    {
        // Times fall from 30 to 10, so the file is already in the store's order.
        const Conversations seeded {conversationAt(30, "a"), conversationAt(20, "b"), conversationAt(10, "c")};
        QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        auto store = makeStore();

        // The changed conversation moves to the front: changing row 1 turns a, b, c into b, a, c,
        // and changing row 2 then gives c, b, a. The first save copies from the file written by
        // the test, the second from the store's own file, where the pieces lie in other places.
        for (const int row : {1, 2}) {
            const QUuid id = store->conversations().at(row).id;
            store->updateMessages(id, said(QStringLiteral("changed %1").arg(row)));
            store->flush();
            const Conversations now = store->conversations();
            QCOMPARE(TestHome::readFile(path()), encodedFile(now));
            const qint64 changedBytes = ConversationCodec::encode(now.first()).size();
            QCOMPARE(store->lastSaveCost().bytesEncoded, changedBytes);
            // What is copied is the whole file less the changed conversation, the two brackets and
            // the commas. Three conversations have two commas, so 4 bytes are neither copied nor
            // encoded.
            QCOMPARE(store->lastSaveCost().bytesCopied, encodedFile(now).size() - changedBytes - 2 - (now.size() - 1));
        }
    }

    void aFileChangedBehindOurBackIsReadAgainNotCopied_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("edited in place") << true;
        QTest::newRow("replaced") << false;
    }

    void aFileChangedBehindOurBackIsReadAgainNotCopied()
    {
        QFETCH(bool, inPlace);
        Conversations seeded {conversationAt(30, "a"), conversationAt(20, "b"), conversationAt(10, "c")};
        QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        auto store = makeStore();

        // Same length, so only the content tells the versions apart.
        seeded[1].title = QStringLiteral("B");
        // The first way writes to the path directly. QSaveFile writes a temporary file and renames
        // it over the path on commit, so the path then leads to a different file.
        if (inPlace) {
            QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        } else {
            QSaveFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(encodedFile(seeded));
            QVERIFY(file.commit());
        }
        // Changes only the first conversation, so the second is one the store could copy. Its new
        // title "B" must come from the file as it is now, not from what the store read at the
        // start.
        store->rename(seeded.at(0).id, QStringLiteral("A"));
        store->flush();

        seeded[0].title = QStringLiteral("A");
        QCOMPARE(TestHome::readFile(path()), encodedFile(seeded));
        QCOMPARE(store->conversations(), seeded);
    }

    // Each store adds, deletes and renames while the other does too; every change survives.
    void twoStoresOnOneFileLoseNothing()
    {
        // Both stores are opened while there is no file, so neither starts out knowing the other's
        // chats.
        auto first = makeStore();
        auto second = makeStore();
        const Conversation x1 = first->newChat(std::nullopt);
        const Conversation x2 = first->newChat(std::nullopt);
        first->flush();
        // Second has not seen first's file yet when it saves.
        const Conversation y1 = second->newChat(std::nullopt);
        // This save has to take in x1 and x2 from the file instead of replacing them. It also
        // brings x1 into second, which renames it further down.
        second->flush();
        // x2 is still in the file that second saved, so first has to remember the deletion until
        // its own save.
        first->remove(x2.id);
        const Conversation x3 = first->newChat(std::nullopt);
        first->flush();
        second->rename(y1.id, QStringLiteral("mine"));
        second->rename(x1.id, QStringLiteral("renamed by second"));
        second->flush();

        Conversation renamedY1 = y1;
        renamedY1.title = QStringLiteral("mine");
        Conversation renamedX1 = x1;
        renamedX1.title = QStringLiteral("renamed by second");
        const QStringList expected = contentOf({renamedY1, renamedX1, x3});
        QCOMPARE(contentOf(inFile()), expected);
        // First hears of second's last save only through the event loop, so this check waits.
        // Second merged the file during its own flush and can be checked at once.
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(first->conversations()), expected, 30000);
        QCOMPARE(contentOf(second->conversations()), expected);
    }

    void aChangeByAnotherWriterAppearsInTheList()
    {
        auto window = makeStore();
        const Conversation own = window->newChat(std::nullopt);
        window->flush();

        Conversation added;
        {
            // The inner scope matters: the other store has its change on disk once it is
            // destroyed, and only then does the wait begin.
            ConversationStore other(path());
            added = other.newChat(std::nullopt);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->model()->indexOf(added.id) >= 0, 30000);
        QCOMPARE(window->conversation(added.id), added);
        {
            ConversationStore other(path());
            other.rename(own.id, QStringLiteral("renamed elsewhere"));
            other.remove(added.id);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->model()->indexOf(added.id) < 0, 30000);
        // The window still has its own chat selected, so the new title has to arrive without the
        // selection being lost.
        QTRY_COMPARE_WITH_TIMEOUT(window->selected()->title, QStringLiteral("renamed elsewhere"), 30000);
    }

    // The window's store returns before the file is read; what is made meanwhile is kept with it.
    void aStoreLoadingInTheBackgroundKeepsWhatWasMadeMeanwhile()
    {
        const Conversations seeded {conversationAt(30, "a"), conversationAt(20, "b")};
        QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        ConversationStore store(path(), StoreAccess::readWrite, ConversationStore::Loading::inBackground);
        // Made before any event is handled, so the store cannot yet have announced its load. The
        // chat has the current time and therefore ends up before the seeded ones, and it stays
        // selected after the load.
        const Conversation made = store.newChat(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(store.isLoaded(), 30000);
        store.flush();

        QCOMPARE(store.conversations(), (Conversations {made, seeded.at(0), seeded.at(1)}));
        QCOMPARE(inFile(), store.conversations());
        QCOMPARE(store.selectedID(), made.id);
    }

    // A store that was never asked to read its file still saves what was made in it, with the file.
    void quittingBeforeTheLoadWasAskedForKeepsBoth()
    {
        const Conversations seeded {conversationAt(30, "a")};
        QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        Conversation made;
        {
            // With onRequest nothing here asks for the load, so the destructor must bring in the
            // file before it saves. Writing only the new chat would lose the seeded one.
            ConversationStore store(path(), StoreAccess::readWrite, ConversationStore::Loading::onRequest);
            made = store.newChat(std::nullopt);
        }
        QCOMPARE(inFile(), (Conversations {made, seeded.at(0)}));
    }

    // Rows arrive as inserts (a first screen, then the rest), so the sidebar never starts over.
    void aBackgroundLoadInsertsRowsWithoutAReset()
    {
        Conversations seeded;
        // Times go down from 1000 to 851, so the seeded order is also the sorted order and can be
        // compared as it stands.
        for (int i = 0; i < 150; ++i)
            seeded.append(conversationAt(1000 - i, QStringLiteral("c%1").arg(i)));
        QVERIFY(TestHome::writeFile(path(), encodedFile(seeded)));
        ConversationStore store(path(), StoreAccess::readWrite, ConversationStore::Loading::inBackground);
        // Declared after the store, so it is destroyed first and never watches a model that is
        // gone.
        QAbstractItemModelTester tester(store.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(store.model(), &QAbstractItemModel::modelReset);
        QTRY_VERIFY_WITH_TIMEOUT(store.isLoaded(), 30000);

        QCOMPARE(resets.size(), 0);
        QCOMPARE(store.conversations(), seeded);
        // Nothing was created during the load, so the first conversation becomes the selected one.
        QCOMPARE(store.selectedID(), seeded.first().id);
    }

    void aKilledWriterLeavesAWholeFile_data()
    {
        QTest::addColumn<int>("saves");
        QTest::newRow("after its first save") << 1;
        QTest::newRow("after many saves") << 12;
    }

    // Wherever the kill lands, the file is a whole version holding at least what was reported saved.
    void aKilledWriterLeavesAWholeFile()
    {
        QFETCH(int, saves);
        QProcess writer;
        // The helper is a separate program that gets the path of the history as its argument.
        // Killing a real process ends it without destructors, which a store inside this test could
        // not imitate.
        writer.start(QStringLiteral(ORVANE_HISTORY_HELPER), {path()});
        QVERIFY(writer.waitForStarted(60000));
        qint64 reported = 0;
        // Waits up to 100 ms for output, then takes in the whole lines, so a line cut off by the
        // kill is not counted. The highest number is kept, and a line that is not a number
        // converts to 0 and changes nothing.
        const auto readReports = [&] {
            writer.waitForReadyRead(100);
            while (writer.canReadLine())
                reported = std::max(reported, writer.readLine().trimmed().toLongLong());
            return reported;
        };
        QTRY_VERIFY_WITH_TIMEOUT(readReports() >= saves, 60000);
        writer.kill();
        QVERIFY(writer.waitForFinished(60000));
        // Lines printed between the last look and the kill are still buffered. They are promises
        // too, so they have to raise the number before it is compared.
        readReports();

        // The file may hold more than was reported, since a save can finish before its report is
        // read, but never less. inFile() also stops the run if the file is not whole.
        QVERIFY(qint64(inFile().size()) >= reported);
        // A store opened afterwards must find the same number, so what the killed writer left
        // behind does not get in the way of loading.
        QCOMPARE(ConversationStore(path()).model()->rowCount(), inFile().size());
    }
};

QTEST_GUILESS_MAIN(TestHistoryWriters)
#include "tst_historywriters.moc"
