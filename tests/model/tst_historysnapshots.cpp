/*
 * Checks how snapshots of a history file are taken, named, listed, rotated and restored, down to
 * the bytes and modes on disk. The history is written by a ConversationStore and flushed before a
 * snapshot is taken, because a snapshot is compared with the file and not with what the store
 * holds in memory. Objects that take snapshots get their time from clock(), so moving m_now
 * decides the file names, the days and the rotation without waiting. Calls that can fail return an
 * optional message, where std::nullopt means no failure.
 */
#include "model/conversationfile.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"
#include "model/snapshotschedule.h"
#include "testhome.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

// Snapshots of a real conversations file in a temporary home, with a clock stepped by hand.
namespace {

// Keeps only the permission bits, so the result compares directly with 0600 or 0700. A failed stat
// gives -1, which equals no mode, so a missing file fails the comparison.
int mode(const QString &path)
{
    struct stat info
    { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Leaves the order of list() untouched, because the tests also check that the newest comes first.
QStringList names(const HistorySnapshots &snapshots)
{
    QStringList result;
    for (const auto &entry : snapshots.list())
        result.append(entry.name);
    return result;
}

// The time decides the place in the store's list, higher first: titles dated 10 and 20 come back
// as 20, then 10.
Conversation titled(const QString &title, double updated)
{
    Conversation conversation = Conversation::make(std::nullopt, Timestamp {updated});
    conversation.title = title;
    return conversation;
}

QStringList titles(const Conversations &conversations)
{
    QStringList result;
    for (const Conversation &conversation : conversations)
        result.append(conversation.title);
    return result;
}

} // namespace

class TestHistorySnapshots : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. emplace() destroys the previous home
    // before it builds the next, so no files carry over, and the clock goes back to the time that
    // the expected names spell out.
    void init()
    {
        m_home.emplace();
        m_now = QDateTime(QDate(2027, 1, 4), QTime(9, 30), Qt::UTC);
    }

    void snapshotIsAnOwnerOnlyCopy()
    {
        HistorySnapshots snapshots(m_home->conversationsPath(), clock());
        QString name;
        // Nothing to keep before there is a history.
        QCOMPARE(snapshots.take(HistorySnapshots::Kind::daily, &name), std::nullopt);
        // A missing history is not reported as a failure, so the empty name is what tells "nothing
        // to copy" from "copied".
        QVERIFY(name.isEmpty());
        QVERIFY(snapshots.list().isEmpty());

        ConversationStore store(m_home->conversationsPath());
        store.merge({titled(QStringLiteral("One"), 10), titled(QStringLiteral("Two"), 20)});
        // Without the flush the file might not hold both conversations yet when take() copies it.
        store.flush();
        QCOMPARE(snapshots.take(HistorySnapshots::Kind::beforeImport, &name), std::nullopt);
        QCOMPARE(name, QStringLiteral("2027-01-04T09-30-00Z-import.json"));
        const auto entry = snapshots.find(name);
        QVERIFY(entry);
        QCOMPARE(TestHome::readFile(entry->path), TestHome::readFile(store.filePath()));
        QCOMPARE(entry->bytes, QFileInfo(store.filePath()).size());
        QCOMPARE(entry->takenAt, m_now);
        QCOMPARE(HistorySnapshots::conversationCount(entry->path), 2);
        QCOMPARE(mode(entry->path), 0600);
        QCOMPARE(mode(snapshots.folder()), 0700);

        // A second one in the same second gets a name of its own and lists first.
        QCOMPARE(snapshots.take(HistorySnapshots::Kind::beforeImport, &name), std::nullopt);
        QCOMPARE(name, QStringLiteral("2027-01-04T09-30-00Z-import-2.json"));
        // In plain text order "-" sorts before ".", so names sorted in reverse would put
        // "-import-2.json" after "-import.json". The list has to place the numbered one first all
        // the same.
        QCOMPARE(names(snapshots).constFirst(), name);
    }

    void dailyOncePerDay()
    {
        writeHistory();
        HistorySnapshots snapshots(m_home->conversationsPath(), clock());
        QVERIFY(snapshots.dailyDue());
        QCOMPARE(snapshots.takeDailyIfDue(), std::nullopt);
        // Fourteen steps of an hour go from 09:30 to 23:30 on the same UTC day, so these calls
        // succeed without adding a file.
        for (int hour = 0; hour < 14; ++hour) {
            m_now = m_now.addSecs(3600);
            QCOMPARE(snapshots.takeDailyIfDue(), std::nullopt);
        }
        QCOMPARE(names(snapshots), QStringList {QStringLiteral("2027-01-04T09-30-00Z-daily.json")});
        // Past midnight (UTC) the next one is due.
        m_now = m_now.addSecs(3600);
        // The clock now reads 00:30 on 5 January, only 15 hours after the first snapshot: the
        // calendar day decides, not 24 hours passed.
        QVERIFY(snapshots.dailyDue());
        QCOMPARE(snapshots.takeDailyIfDue(), std::nullopt);
        QCOMPARE(names(snapshots).size(), 2);
        QVERIFY(!snapshots.dailyDue());
    }

    void scheduleTakesTheDailyOneAtStart()
    {
        writeHistory();
        const QString path = m_home->conversationsPath();
        // The temporary schedule is destroyed at the end of this statement and no event loop runs
        // here, so the snapshot must be on disk by then.
        SnapshotSchedule(path, clock()).start();
        const QList<HistorySnapshots::Entry> taken = HistorySnapshots(path).list();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().kind, HistorySnapshots::Kind::daily);
        // A second start the same day (the program started again) keeps the one there is.
        m_now = m_now.addSecs(3600);
        SnapshotSchedule(path, clock()).start();
        QCOMPARE(HistorySnapshots(path).list().size(), 1);
    }

    void rotationKeepsDaysWeeksAndRecentImports()
    {
        writeHistory();
        HistorySnapshots snapshots(m_home->conversationsPath(), clock());
        // A name that does not follow the snapshot pattern. Rotation has to leave it alone, and
        // list() must not return it, or it would turn up in the lists compared at the end.
        QVERIFY(TestHome::writeFile(snapshots.folder() + QStringLiteral("/my-notes.json"), "mine"));
        // Sixty days of daily snapshots from Monday 4 January 2027, with imports on some days.
        m_now = QDateTime(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
        // Day 0 is 4 January and day 59 is 4 March. The clock stays at 08:00, so a daily snapshot
        // is due on each pass.
        for (int day = 0; day < 60; ++day) {
            QCOMPARE(snapshots.takeDailyIfDue(), std::nullopt);
            // Imports fall on days 0, 5, 10 up to 55. The last four are days 40, 45, 50 and 55:
            // 13, 18, 23 and 28 February.
            if (day % 5 == 0)
                QCOMPARE(snapshots.take(HistorySnapshots::Kind::beforeImport), std::nullopt);
            // Day 58 is 3 March, which has no import. This one shares the limit of five with the
            // imports and so pushes out the import of 8 February.
            if (day == 58)
                QCOMPARE(snapshots.take(HistorySnapshots::Kind::beforeRestore), std::nullopt);
            m_now = m_now.addDays(1);
        }
        // The last day is Thursday 4 March: its 7 days, then the newest of each of the 4 weeks
        // before them (the week of 22-28 February already has kept days), then the last 5 taken
        // before an import or a restore. Other files stay.
        QStringList expected;
        for (const char *day : {"03-04", "03-03", "03-02", "03-01", "02-28", "02-27", "02-26"})
            expected.append(QStringLiteral("2027-%1T08-00-00Z-daily.json").arg(QLatin1String(day)));
        // These are Sundays, the last day of each week that starts on Monday. 25 February is
        // dropped although it is recent, since its week is already covered by the 26th to the
        // 28th.
        for (const char *day : {"02-21", "02-14", "02-07", "01-31"})
            expected.append(QStringLiteral("2027-%1T08-00-00Z-daily.json").arg(QLatin1String(day)));
        QStringList daily;
        QStringList beforeChange;
        for (const auto &entry : snapshots.list())
            (entry.kind == HistorySnapshots::Kind::daily ? daily : beforeChange).append(entry.name);
        QCOMPARE(daily, expected);
        QCOMPARE(beforeChange,
                 (QStringList {QStringLiteral("2027-03-03T08-00-00Z-restore.json"),
                               QStringLiteral("2027-02-28T08-00-00Z-import.json"),
                               QStringLiteral("2027-02-23T08-00-00Z-import.json"),
                               QStringLiteral("2027-02-18T08-00-00Z-import.json"),
                               QStringLiteral("2027-02-13T08-00-00Z-import.json")}));
        QVERIFY(QFileInfo::exists(snapshots.folder() + QStringLiteral("/my-notes.json")));
    }

    void restoreReplacesTheHistoryAndKeepsTheOldOne()
    {
        ConversationStore store(m_home->conversationsPath());
        store.merge({titled(QStringLiteral("Old one"), 10), titled(QStringLiteral("Old two"), 20)});
        store.flush();
        HistorySnapshots snapshots(store.filePath(), clock());
        QString before;
        QCOMPARE(snapshots.take(HistorySnapshots::Kind::beforeImport, &before), std::nullopt);
        store.merge({titled(QStringLiteral("Imported"), 30)});
        // The list is now Imported (30), Old two (20), Old one (10), so the last is "Old one".
        // Neither this rename nor the import is flushed by the test, so restore() itself has to
        // see that they reach the copy it keeps.
        store.rename(store.conversations().last().id, QStringLiteral("Renamed later"));
        store.setSelectedID(store.conversations().first().id);

        // Moves the clock to 09:31:00, which gives the kept copy the name checked below.
        m_now = m_now.addSecs(60);
        QString keptAs;
        QCOMPARE(snapshots.restore(before, store, &keptAs), std::nullopt);
        QCOMPARE(titles(store.conversations()), (QStringList {QStringLiteral("Old two"), QStringLiteral("Old one")}));
        // The imported conversation was selected and is gone: the first one is selected.
        QCOMPARE(store.selectedID(), std::optional(store.conversations().first().id));
        QString problem;
        // Read without a flush: when restore() returns, the restored history is already on disk
        // and not just in the store.
        QCOMPARE(ConversationFile(store.filePath()).read(&problem), std::optional(store.conversations()));
        // The state before the restore can itself be restored.
        QCOMPARE(keptAs, QStringLiteral("2027-01-04T09-31-00Z-restore.json"));
        // Three conversations prove that the unflushed import was in the copy, and the titles
        // after the next restore prove the same for the rename.
        QCOMPARE(HistorySnapshots::conversationCount(snapshots.find(keptAs)->path), 3);
        QCOMPARE(snapshots.restore(keptAs, store), std::nullopt);
        QCOMPARE(
            titles(store.conversations()),
            (QStringList {QStringLiteral("Imported"), QStringLiteral("Old two"), QStringLiteral("Renamed later")}));
    }

    // An empty content means that no snapshot file is written for the row. The damaged row is
    // well-formed JSON whose element is not a valid conversation, so checking the syntax alone
    // would not catch it.
    void restoreThatCannotReadChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown name") << QStringLiteral("2027-01-01T00-00-00Z-daily.json") << QByteArray()
                                      << QStringLiteral("no snapshot named");
        QTest::newRow("a path") << QStringLiteral("../conversations.json") << QByteArray()
                                << QStringLiteral("no snapshot named");
        QTest::newRow("damaged") << QStringLiteral("2027-01-01T00-00-00Z-daily.json") << QByteArray("[{\"id\": 1}]")
                                 << QStringLiteral("cannot be read");
    }

    void restoreThatCannotReadChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        ConversationStore store(m_home->conversationsPath());
        store.merge({titled(QStringLiteral("Kept"), 10)});
        store.flush();
        HistorySnapshots snapshots(store.filePath(), clock());
        if (!content.isEmpty())
            QVERIFY(TestHome::writeFile(snapshots.folder() + u'/' + name, content));
        // Taken after the damaged file is written, so it belongs to the starting state. The same
        // list afterwards also shows that a failed restore leaves no "-restore" copy behind.
        const QStringList snapshotsBefore = names(snapshots);
        const QByteArray fileBefore = TestHome::readFile(store.filePath());

        const auto failure = snapshots.restore(name, store);
        QVERIFY(failure);
        QVERIFY2(failure->contains(problem), qPrintable(*failure));
        QCOMPARE(titles(store.conversations()), QStringList {QStringLiteral("Kept")});
        QCOMPARE(TestHome::readFile(store.filePath()), fileBefore);
        QCOMPARE(names(snapshots), snapshotsBefore);
    }

private:
    // The function reads m_now at each call through this, so objects built earlier in a test see
    // later steps of the clock.
    HistorySnapshots::Clock clock()
    {
        return [this] { return m_now; };
    }

    // The smallest history that can be snapshotted: one new chat, flushed so that the file exists.
    void writeHistory()
    {
        ConversationStore store(m_home->conversationsPath());
        store.newChat(std::nullopt);
        store.flush();
    }

    // Optional so that init() can replace the home for each test.
    std::optional<TestHome> m_home;
    QDateTime m_now;
};

// Runs with a QCoreApplication and no GUI. The class with Q_OBJECT is defined in this source file,
// so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestHistorySnapshots)
#include "tst_historysnapshots.moc"
