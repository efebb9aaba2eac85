/*
 * Runs ConversationStore against real files in a fresh TestHome per test and checks four things
 * together: the list in memory, the selection, the bytes on disk and the signals of the list
 * model. Stores save from their own writer threads, so a test has to flush before it looks at the
 * file; readFile() and savedIds() do that for the stores made by makeStore(). Many tests delete
 * the file after loading, so that its return proves a save and its absence proves there was none.
 * The failure cases put links, pipes, devices, directories or limits in the way of the file.
 */
#include "filesizelimit.h"
#include "model/conversationfile.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The time is passed in because the store sorts by it, so a test can settle the expected order in
// advance.
Conversation conversationAt(double updatedAt, const QString &title = QStringLiteral("t"))
{
    Conversation conversation = Conversation::make(std::nullopt, Timestamp {updatedAt});
    conversation.title = title;
    return conversation;
}

// Writes the conversations in the order given, without sorting, so a test can hand the store a
// file that is out of order.
QByteArray fileOf(const Conversations &conversations)
{
    QJsonArray array;
    for (const Conversation &conversation : conversations)
        array.append(conversation.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Owner, group and other bits (the "user" bits repeat the owner's).
constexpr QFileDevice::Permissions ownerOnlyMask = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Keeps the list's order, so comparing two results checks the order as well as the membership.
QList<QUuid> idsOf(const Conversations &conversations)
{
    QList<QUuid> ids;
    for (const Conversation &conversation : conversations)
        ids.append(conversation.id);
    return ids;
}

// What stands at a path: its own type, a link's target, the type at the end of the links (a
// device's number included) and a directory's entries. Equal before and after means untouched.
QString entryAt(const QString &path)
{
    struct stat own;
    struct stat followed;
    const QByteArray name = QFile::encodeName(path);
    // lstat looks at the link itself, so a link whose target is gone still counts as an entry.
    if (::lstat(name.constData(), &own) != 0)
        return QStringLiteral("nothing");
    // Only the type bits are kept, in octal: 100000 for a regular file, 40000 for a directory,
    // 120000 for a link. Permissions and size are not part of the comparison.
    QString entry = QString::number(own.st_mode & S_IFMT, 8);
    if (S_ISLNK(own.st_mode))
        entry += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
    if (::stat(name.constData(), &followed) == 0)
        entry += QStringLiteral(" %1 %2").arg(followed.st_mode & S_IFMT, 0, 8).arg(followed.st_rdev);
    if (S_ISDIR(followed.st_mode))
        entry += u' ' + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).join(u',');
    return entry;
}

// Opens the write end of a named pipe when a reader is still blocked opening it after a long
// while, so a load that blocks there fails the test instead of hanging it.
class PipeRescue
{
public:
    // Watching starts on construction. The encoded name is captured by value, so the thread does
    // not depend on the caller's string.
    explicit PipeRescue(const QString &path)
        : m_thread([this, name = QFile::encodeName(path)](std::stop_token stop) { run(stop, name); })
    { }

    // Stops watching; whether a blocked reader had to be let go.
    bool rescued()
    {
        // Joining before the flag is read makes the answer final. Call it only once: a second join
        // on the finished thread would throw.
        m_thread.request_stop();
        m_thread.join();
        return m_rescued;
    }

private:
    void run(std::stop_token stop, const QByteArray &name)
    {
        // The mutex is local and protects no data; the condition variable needs a lock to wait on.
        // It serves as a sleep that a stop request can interrupt.
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The predicate stays false, so the wait ends only after 60 seconds or on a stop request.
        // A load that does not block therefore costs no waiting time.
        wake.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; });
        // Tries again every 100 milliseconds until a reader is found or the test asks to stop.
        while (!stop.stop_requested()) {
            // Succeeds only while someone has the pipe open for reading.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            // Opening the write end releases the blocked reader, and closing it again gives that
            // reader the end of the file.
            if (writer >= 0) {
                m_rescued = true;
                ::close(writer);
                return;
            }
            wake.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; });
        }
    }

    std::atomic<bool> m_rescued = false;
    // Declared last so that the flag exists before the thread starts. On destruction the thread
    // goes first, being stopped and joined while the flag is still there.
    std::jthread m_thread;
};

} // namespace

class TestConversationStore : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test and each data row, so no file is carried over from one to the next.
    std::unique_ptr<TestHome> m_home;
    // Guarded pointers: they turn null when a test destroys its store, so flushStores() can skip
    // it. The tests own the stores.
    QList<QPointer<ConversationStore>> m_stores;

    QString filePath() const { return m_home->conversationsPath(); }

    void writeFile(const QByteArray &bytes) { QVERIFY(TestHome::writeFile(filePath(), bytes)); }

    void writeFile(const Conversations &conversations) { writeFile(fileOf(conversations)); }

    // Saves are written by the stores' writer threads: what a test reads is what they wrote.
    void flushStores() const
    {
        for (const QPointer<ConversationStore> &store : m_stores) {
            if (store)
                store->flush();
        }
    }

    // Waits for pending saves before reading, since otherwise the file could still hold an earlier
    // state.
    QByteArray readFile() const
    {
        flushStores();
        return TestHome::readFile(filePath());
    }

    // The ids in the saved file, in file order.
    QList<QUuid> savedIds() const
    {
        // Content that does not parse as a JSON array gives an empty list, which then fails the
        // comparison with the expected ids.
        QList<QUuid> ids;
        for (const QJsonValue &item : QJsonDocument::fromJson(readFile()).array())
            ids.append(QUuid::fromString(item.toObject().value(QStringLiteral("id")).toString()));
        return ids;
    }

    // A store on the default file, its list model under the tester for its whole life.
    std::unique_ptr<ConversationStore> makeStore()
    {
        // Registers the store for flushStores(), so tests should create their writing stores here.
        auto store = std::make_unique<ConversationStore>();
        m_stores.append(store.get());
        // The store is the tester's parent and deletes it, so it needs no owner here.
        new QAbstractItemModelTester(store->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     store.get());
        return store;
    }

    // A store loaded from a file of three conversations updated at 30, 20 and 10, then the file
    // is removed so a test can tell whether an operation wrote it.
    std::unique_ptr<ConversationStore> threeWithFileRemoved()
    {
        // The store has read the file by the time its constructor returns, so deleting the file
        // afterwards does not affect the list. The newest conversation, a, is selected at this
        // point.
        writeFile({conversationAt(30, "a"), conversationAt(20, "b"), conversationAt(10, "c")});
        auto store = makeStore();
        QFile::remove(filePath());
        return store;
    }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    // The stores are locals of the test functions and are gone by now, so none of them still
    // writes when the home is removed.
    void cleanup() { m_home.reset(); }

    void firstStartCreatesTheFolderAndWritesNothing()
    {
        auto store = makeStore();
        QCOMPARE(store->filePath(), filePath());
        QVERIFY(QFileInfo(QFileInfo(filePath()).absolutePath()).isDir());
        QVERIFY(store->conversations().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QVERIFY(!QFile::exists(filePath()));
        QCOMPARE(store->loadProblem(), QString());

        // A selection alone causes no save, and an id that names no conversation is accepted.
        store->setSelectedID(QUuid::createUuid());
        QVERIFY(!QFile::exists(filePath()));
    }

    void loadsNewestFirstAndSelectsTheNewest_data()
    {
        QTest::addColumn<QList<double>>("fileTimes");
        QTest::addColumn<QList<int>>("loadedOrder"); // indexes into the file's order
        // The newest is 30 at index 1, then 20 at index 2, then 10 at index 0.
        QTest::newRow("out of order") << QList<double> {10, 30, 20} << QList<int> {1, 2, 0};
        // The sort must be stable: 7 comes first, and the two conversations at 5 keep their file
        // order, index 0 before 2.
        QTest::newRow("equal times keep file order") << QList<double> {5, 7, 5} << QList<int> {1, 0, 2};
        // Cut to whole numbers, both times would be 1 and file order would win; the fraction puts
        // 1.5 first.
        QTest::newRow("fractions count") << QList<double> {1.25, 1.5} << QList<int> {1, 0};
    }

    void loadsNewestFirstAndSelectsTheNewest()
    {
        QFETCH(QList<double>, fileTimes);
        QFETCH(QList<int>, loadedOrder);
        Conversations inFile;
        for (double time : fileTimes)
            inFile.append(conversationAt(time));
        writeFile(inFile);

        auto store = makeStore();
        QList<QUuid> expected;
        for (int index : loadedOrder)
            expected.append(inFile.at(index).id);
        QCOMPARE(idsOf(store->conversations()), expected);
        QCOMPARE(store->selectedID(), expected.first());
        QCOMPARE(store->selected()->id, expected.first());
        // Compares the whole conversation, not just its id: loading must not alter times, title or
        // messages.
        QCOMPARE(store->conversations().at(0), inFile.at(loadedOrder.first()));
    }

    void unreadableFileIsMovedAsideAndTheStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        Conversation noCreatedAt = conversationAt(1);
        QJsonObject lacking = noCreatedAt.toJson();
        lacking.remove(QStringLiteral("createdAt"));
        Conversation badRole = conversationAt(2);
        QJsonObject message = ChatMessage::make(ChatRole::user, QStringLiteral("hi")).toJson();
        // Role names are matched with their case, so a capital letter is enough to make the role
        // unknown.
        message.insert(QStringLiteral("role"), QStringLiteral("User"));
        QJsonObject withBadMessage = badRole.toJson();
        withBadMessage.insert(QStringLiteral("messages"), QJsonArray {message});

        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        // A file without a byte counts as unreadable, whereas a missing file is simply a first
        // start without a problem.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("object at the top") << QByteArray("{\"conversations\":[]}");
        // One bad entry makes the whole file unreadable, even though the conversation before it is
        // valid. Loading only the good part would let the next save drop the rest.
        QTest::newRow("one conversation lacks createdAt")
            << QJsonDocument(QJsonArray {conversationAt(3).toJson(), lacking}).toJson(QJsonDocument::Compact);
        QTest::newRow("one message has an unknown role")
            << QJsonDocument(QJsonArray {withBadMessage}).toJson(QJsonDocument::Compact);
    }

    void unreadableFileIsMovedAsideAndTheStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        writeFile(content);

        // The window says nothing of it: the log must.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Conversations file .* is unreadable: ")));
        // Expected messages must be announced before the store is made. Qt Test also fails the
        // test if one of them does not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Moved the unreadable conversations file aside to ")));
        auto store = makeStore();
        QVERIFY(store->conversations().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QVERIFY(!QFile::exists(filePath()));
        const QStringList aside = QDir(QFileInfo(filePath()).absolutePath())
                                      .entryList({QStringLiteral("conversations.json.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // The suffix is a date of eight digits, a T, a time of six digits and a Z.
        QVERIFY(QRegularExpression(QStringLiteral("^conversations\\.json\\.unreadable-\\d{8}T\\d{6}Z$"))
                    .match(aside.first())
                    .hasMatch());
        QCOMPARE(QFileInfo(store->movedAsidePath()).fileName(), aside.first());
        QFile kept(store->movedAsidePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The content must arrive byte for byte, so that the history can still be recovered by
        // hand.
        QCOMPARE(kept.readAll(), content);
        // The problem names both places: where the file was expected and where it is now.
        QVERIFY2(store->loadProblem().contains(filePath()) && store->loadProblem().contains(store->movedAsidePath()),
                 qPrintable(store->loadProblem()));

        // The next save writes a new file and leaves the unreadable content where it was moved.
        const Conversation created = store->newChat(std::nullopt);
        QCOMPARE(savedIds(), QList<QUuid> {created.id});
        QVERIFY(QFile::exists(store->movedAsidePath()));
    }

    void aReadOnlyStoreReportsAnUnreadableFileAndMovesNothing_data()
    {
        // Takes over the same rows, so a kind of damage added there is tested for read-only stores
        // too.
        unreadableFileIsMovedAsideAndTheStoreStartsEmpty_data();
    }

    void aReadOnlyStoreReportsAnUnreadableFileAndMovesNothing()
    {
        QFETCH(QByteArray, content);
        writeFile(content);

        ConversationStore store(StoreAccess::readOnly);
        QCOMPARE(store.filePath(), filePath());
        QVERIFY(store.conversations().isEmpty());
        QVERIFY(!store.loadProblem().isEmpty());
        QCOMPARE(store.movedAsidePath(), QString());
        store.newChat(std::nullopt);
        // The listing has to show the original alone: no file moved aside, no lock and no
        // temporary file.
        QCOMPARE(QDir(QFileInfo(filePath()).absolutePath()).entryList(QDir::Files),
                 QStringList {QStringLiteral("conversations.json")});
        QCOMPARE(readFile(), content);
    }

    void aReadOnlyStoreLoadsLikeTheWindowAndSavesNothing()
    {
        const Conversations inFile {conversationAt(10, "c"), conversationAt(30, "a"), conversationAt(20, "b")};
        writeFile(inFile);
        const QByteArray content = readFile();

        ConversationStore store(StoreAccess::readOnly);
        QCOMPARE(store.loadProblem(), QString());
        // A store that may write, loading the same file, is the yardstick for both content and
        // order.
        QCOMPARE(store.conversations(), makeStore()->conversations());
        // Index 1 in the file is the conversation updated at 30, the newest.
        QCOMPARE(store.selectedID(), inFile.at(1).id);
        store.newChat(std::nullopt);
        // Both changes are made in memory only; the file must keep its bytes, including its
        // unsorted order.
        store.remove(inFile.at(0).id);
        QCOMPARE(readFile(), content);
    }

    void aReadOnlyStoreCreatesNoFolder()
    {
        // With the data folder gone, a store that created folders on the way would leave visible
        // evidence.
        QVERIFY(QDir(m_home->dataDir()).removeRecursively());
        const QString path = ConversationStore::defaultFilePath(StoreAccess::readOnly);
        // Where the window would have written when it could not create its data folder.
        QCOMPARE(path, QDir::tempPath() + QStringLiteral("/Orvane/conversations.json"));
        // A missing folder is treated like a missing file: an empty list and no problem.
        ConversationStore store(m_home->conversationsPath(), StoreAccess::readOnly);
        QVERIFY(store.conversations().isEmpty());
        QCOMPARE(store.loadProblem(), QString());
        QVERIFY(!QFileInfo::exists(m_home->dataDir()));
    }

    void unreadableEntriesAreMovedAsideUnread_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("problem");
        QTest::newRow("larger than the limit") << "large"
                                               << "larger than the limit of 1 GiB";
        QTest::newRow("link to an undecodable file") << "link"
                                                     << "not JSON";
    }

    // The link itself is moved, so its target stays as it was; the next save writes a plain file.
    void unreadableEntriesAreMovedAsideUnread()
    {
        QFETCH(QString, entry);
        QFETCH(QString, problem);
        // Lies outside the data folder, so moving the link and touching its target can be told
        // apart.
        const QString target = m_home->path() + QStringLiteral("/elsewhere/history.json");
        if (entry == "large") {
            writeFile(QByteArray());
            // Sparse: costs no disk, and is never read.
            QVERIFY(QFile(filePath()).resize(ConversationFile::maxBytes + 1));
        } else {
            // The cut-off JSON makes the target undecodable, so the store has to move something
            // aside.
            QVERIFY(TestHome::writeFile(target, "[{"));
            QVERIFY(QDir().mkpath(QFileInfo(filePath()).absolutePath()));
            QVERIFY(QFile::link(target, filePath()));
        }
        // For a link this snapshot includes its target, so the comparison after the move shows
        // that the link itself was moved and not a copy of what it leads to.
        const QString before = entryAt(filePath());

        auto store = makeStore();
        QVERIFY(store->conversations().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QVERIFY(!store->movedAsidePath().isEmpty());
        QCOMPARE(entryAt(store->movedAsidePath()), before);
        QCOMPARE(entryAt(filePath()), QStringLiteral("nothing"));
        for (const QString &part : {filePath(), store->movedAsidePath(), problem})
            QVERIFY2(store->loadProblem().contains(part), qPrintable(store->loadProblem()));
        // entryAt() does not record the size, so the large file needs this check to show that it
        // was moved whole.
        if (entry == "large")
            QCOMPARE(QFileInfo(store->movedAsidePath()).size(), ConversationFile::maxBytes + 1);

        const Conversation created = store->newChat(std::nullopt);
        // A save through the old link would have written to the target; the new file must be a
        // plain one at the path itself.
        QVERIFY(!QFileInfo(filePath()).isSymLink());
        QCOMPARE(savedIds(), QList<QUuid> {created.id});
        QCOMPARE(entryAt(store->movedAsidePath()), before);
        // The undecodable content elsewhere must survive both the move and the save.
        if (entry == "link")
            QCOMPARE(TestHome::readFile(target), QByteArray("[{"));
    }

    void whatIsNoRegularFileIsLeftAloneAndNeverWritten_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind"); // as the problem names it
        QTest::newRow("named pipe") << "pipe"
                                    << "a named pipe";
        QTest::newRow("link to a named pipe") << "link to pipe"
                                              << "a named pipe";
        // Reading this device never reaches an end, so the store has to look at the type before it
        // reads.
        QTest::newRow("link to /dev/zero") << "/dev/zero"
                                           << "a device";
        // This device reads as empty, so without a check of its type it would pass for an empty
        // file and be moved aside.
        QTest::newRow("link to /dev/null") << "/dev/null"
                                           << "a device";
        QTest::newRow("directory") << "directory"
                                   << "a directory";
    }

    // Nothing is moved aside (it holds no history) and no save goes into or over it: the list
    // lives in memory until the path is free, and then the next save writes it all.
    void whatIsNoRegularFileIsLeftAloneAndNeverWritten()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        const QString folder = QFileInfo(filePath()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // The pipe stands either at the history's own path or outside the folder with a link
        // leading to it. The other rows do not use this path.
        const QString pipe = entry == "pipe" ? filePath() : m_home->path() + QStringLiteral("/pipe");
        if (entry.contains("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (entry == "link to pipe")
            QVERIFY(QFile::link(pipe, filePath()));
        if (entry.startsWith(u'/'))
            QVERIFY(QFile::link(entry, filePath()));
        if (entry == "directory")
            QVERIFY(QDir().mkpath(filePath()));
        // Two snapshots, one of the entry and one of the whole folder, so that a stray file beside
        // the entry is noticed too.
        const QString before = entryAt(filePath());
        const QStringList folderBefore = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        // The watcher must run before the store is made: opening a named pipe for reading blocks
        // until a writer comes.
        std::optional<PipeRescue> rescue;
        if (entry.contains("pipe"))
            rescue.emplace(pipe);
        auto store = makeStore();
        // Asking also ends the watch, so the watcher cannot interfere with the pipe in the steps
        // below.
        if (rescue)
            QVERIFY2(!rescue->rescued(), "loading blocked on the named pipe");
        QVERIFY(store->conversations().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QCOMPARE(store->movedAsidePath(), QString());
        for (const QString &part : {filePath(), kind})
            QVERIFY2(store->loadProblem().contains(part), qPrintable(store->loadProblem()));

        // Held open, so whatever went into the pipe would wait there to be found.
        const int reader
            = entry.contains("pipe") ? ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK) : -1;
        const Conversation first = store->newChat(std::nullopt);
        store->flush();
        // The chat exists in memory although it could not be saved.
        QCOMPARE(store->conversations().size(), 1);
        // Stays zero because no save of this store has succeeded yet.
        QCOMPARE(store->lastSavedBytes(), 0);
        QCOMPARE(entryAt(filePath()), before);
        // The writers' lock beside the file is all that may appear.
        QStringList folderAfter = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        // Does nothing when there is no lock, so the comparison holds whether or not the refused
        // save created one.
        folderAfter.removeOne(QStringLiteral("conversations.json.lock"));
        QCOMPARE(folderAfter, folderBefore);
        if (reader >= 0) {
            char byte;
            // With no data and no writer left, reading an open pipe returns 0. A byte written by
            // the save would make it 1.
            QCOMPARE(::read(reader, &byte, 1), ssize_t(0));
            ::close(reader);
        }

        // unlink and rmdir remove the entry itself, never what a link leads to.
        QCOMPARE(entry == "directory" ? ::rmdir(QFile::encodeName(filePath()).constData())
                                      : ::unlink(QFile::encodeName(filePath()).constData()),
                 0);
        // The path is free now. This one change must also bring the first chat to disk, since a
        // save writes the whole list.
        const Conversation second = store->newChat(std::nullopt);
        store->flush();
        QVERIFY(QFileInfo(filePath()).isFile() && !QFileInfo(filePath()).isSymLink());
        QCOMPARE(savedIds(), (QList<QUuid> {second.id, first.id}));
    }

    // The target is replaced whole and the link stays, so a history kept elsewhere stays there.
    void linkToARegularFileIsReadAndItsTargetWritten()
    {
        const QString target = m_home->path() + QStringLiteral("/elsewhere/history.json");
        const Conversations inFile {conversationAt(20, "a"), conversationAt(10, "b")};
        QVERIFY(TestHome::writeFile(target, fileOf(inFile)));
        QVERIFY(QDir().mkpath(QFileInfo(filePath()).absolutePath()));
        // The link exists before the store loads, so both reading and saving have to go through
        // it.
        QVERIFY(QFile::link(target, filePath()));

        auto store = makeStore();
        QCOMPARE(store->conversations(), inFile);
        QCOMPARE(store->loadProblem(), QString());

        const Conversation created = store->newChat(std::nullopt);
        // Replacing the path instead of its target would have turned the link into a plain file.
        QCOMPARE(QFileInfo(filePath()).symLinkTarget(), target);
        QCOMPARE(savedIds(), (QList<QUuid> {created.id, inFile.at(0).id, inFile.at(1).id}));
        // The replacement of the target must be readable and writable by its owner alone, just
        // like a file at the default path.
        QCOMPARE(QFile::permissions(target) & ownerOnlyMask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void newChatPutsEachNewConversationFirstAndSelectsIt()
    {
        auto store = makeStore();
        QSignalSpy selection(store.get(), &ConversationStore::selectedIDChanged);
        const QUuid provider = QUuid::createUuid();
        const Conversation first = store->newChat(provider);
        const Conversation second = store->newChat(std::nullopt);

        // The newer chat stands in front, so row 1 below is the first one, with the provider, and
        // row 0 the second, without.
        QCOMPARE(idsOf(store->conversations()), (QList<QUuid> {second.id, first.id}));
        QCOMPARE(store->conversations().at(1).title, QStringLiteral("New Chat"));
        QCOMPARE(store->conversations().at(0).title, QStringLiteral("New Chat"));
        QCOMPARE(store->conversations().at(1).providerID, provider);
        QCOMPARE(store->conversations().at(0).providerID, std::nullopt);
        QCOMPARE(store->selectedID(), second.id);
        QCOMPARE(store->selectedIDText(), JsonRead::uuidString(second.id));
        // One signal for each new chat, since each of them takes over the selection.
        QCOMPARE(selection.count(), 2);
        QCOMPARE(savedIds(), (QList<QUuid> {second.id, first.id}));
    }

    void updateMessagesMovesToTheFrontStampsAndSaves()
    {
        auto store = threeWithFileRemoved();
        const Conversation last = store->conversations().at(2);
        // This is a, the newest after loading. Moving c to the front must not take the selection
        // along.
        const auto selectedBefore = store->selectedID();
        const ChatMessages messages {ChatMessage::make(ChatRole::user, QStringLiteral("hello"))};

        store->updateMessages(last.id, messages);

        const Conversation front = store->conversations().at(0);
        QCOMPARE(front.id, last.id);
        QCOMPARE(front.messages, messages);
        // The stamp is the current time, far later than the 30 that led the list before.
        QVERIFY(front.updatedAt > Timestamp {30});
        // A title is derived only for a chat still called New Chat, so c keeps its own.
        QCOMPARE(front.title, QStringLiteral("c"));
        QCOMPARE(store->selectedID(), selectedBefore);
        QCOMPARE(savedIds().first(), last.id);
        QCOMPARE(savedIds().size(), 3);

        // Already first: still stamped and saved.
        QFile::remove(filePath());
        // An empty list of messages is a valid update and clears the chat. Its file was deleted
        // just before, so the ids read below prove a new save.
        store->updateMessages(last.id, {});
        QCOMPARE(store->conversations().at(0).messages, ChatMessages());
        QCOMPARE(savedIds().first(), last.id);
    }

    void updateMessagesDerivesTheTitleOfANewChat_data()
    {
        QTest::addColumn<QString>("titleBefore");
        QTest::addColumn<ChatMessages>("messages");
        QTest::addColumn<QString>("titleAfter");
        const auto user = [](const char *text) { return ChatMessage::make(ChatRole::user, QString::fromUtf8(text)); };
        const auto assistant = ChatMessage::make(ChatRole::assistant, QStringLiteral("Hi there"));
        // The outer spaces are cut and the line feed becomes a space, which leaves Hello world.
        QTest::newRow("trimmed, line feed as space")
            << "New Chat" << ChatMessages {user("  Hello\nworld  ")} << "Hello world";
        // An assistant's message gives no title, so the chat keeps the default one until the user
        // has written.
        QTest::newRow("only an assistant message") << "New Chat" << ChatMessages {assistant} << "New Chat";
        QTest::newRow("renamed title stays") << "Mine" << ChatMessages {user("Hello")} << "Mine";
        // What counts is the title's text, not whether the user ever renamed the chat. The title
        // comes from the first user message, although an assistant message precedes it.
        QTest::newRow("renamed to New Chat is derived again")
            << "New Chat" << ChatMessages {assistant, user("Second try")} << "Second try";
    }

    void updateMessagesDerivesTheTitleOfANewChat()
    {
        QFETCH(QString, titleBefore);
        QFETCH(ChatMessages, messages);
        QFETCH(QString, titleAfter);
        auto store = makeStore();
        const QUuid id = store->newChat(std::nullopt).id;
        store->rename(id, titleBefore);

        store->updateMessages(id, messages);
        QCOMPARE(store->conversations().at(0).title, titleAfter);
        // The derived title must be part of the same save as the messages.
        QCOMPARE(QJsonDocument::fromJson(readFile()).array().at(0)[QStringLiteral("title")].toString(), titleAfter);
    }

    void renameTrimsAndKeepsTheOrder_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<bool>("saves");
        QTest::newRow("word between spaces") << 1 << "  word  "
                                             << "word" << true;
        // Line breaks and tabs are trimmed at the ends only; the space between the words stays.
        QTest::newRow("line breaks trimmed") << 2 << "\n two words\t\n"
                                             << "two words" << true;
        // A name that is empty after trimming is ignored: row 1 keeps its title b and no file is
        // written.
        QTest::newRow("only spaces") << 1 << "   "
                                     << "b" << false;
        QTest::newRow("empty") << 1 << ""
                               << "b" << false;
    }

    void renameTrimsAndKeepsTheOrder()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, titleAfter);
        QFETCH(bool, saves);
        auto store = threeWithFileRemoved();
        const QList<QUuid> order = idsOf(store->conversations());
        const Conversation before = store->conversations().at(row);

        store->rename(before.id, typed);

        QCOMPARE(idsOf(store->conversations()), order);
        QCOMPARE(store->conversations().at(row).title, titleAfter);
        // Renaming does not stamp the conversation, which is why it also keeps its place in the
        // list.
        QCOMPARE(store->conversations().at(row).updatedAt, before.updatedAt);
        // Needed before looking for the file: without the flush, a save still under way would pass
        // for no save.
        store->flush();
        QCOMPARE(QFile::exists(filePath()), saves);
    }

    void unknownIdsChangeNothingAndWriteNothing()
    {
        auto store = threeWithFileRemoved();
        const Conversations before = store->conversations();
        // Watches for a change announced without need; comparing the lists alone would not reveal
        // it.
        QSignalSpy changes(store->model(), &QAbstractItemModel::dataChanged);
        const QUuid unknown = QUuid::createUuid();

        store->updateMessages(unknown, {ChatMessage::make(ChatRole::user, QStringLiteral("x"))});
        store->rename(unknown, QStringLiteral("x"));

        QCOMPARE(store->conversations(), before);
        QCOMPARE(changes.count(), 0);
        store->flush();
        QVERIFY(!QFile::exists(filePath()));
    }

    void removeChoosesTheNextSelectionAndAlwaysSaves_data()
    {
        QTest::addColumn<int>("selectRow"); // -1: select an id that is not in the list
        QTest::addColumn<int>("removeRow"); // -1: remove an id that is not in the list
        QTest::addColumn<int>("selectedRowAfter"); // row in the list before removal; -1: the unknown id
        // Removing row 0 leaves rows 1 and 2, so the first one left, row 1, is selected.
        QTest::newRow("selected one, the first left is selected") << 0 << 0 << 1;
        // The selection goes to the top of the list, row 0, and not to the neighbour of the
        // removed row.
        QTest::newRow("selected in the middle") << 1 << 1 << 0;
        QTest::newRow("unselected one keeps the selection") << 2 << 0 << 2;
        // The list stays as it is, but the deleted file must come back with all three ids.
        QTest::newRow("unknown id still saves") << 1 << -1 << 1;
        // Only removing the selected conversation moves the selection, so an id that matches
        // nothing is left alone.
        QTest::newRow("selection naming no conversation is kept") << -1 << 0 << -1;
    }

    void removeChoosesTheNextSelectionAndAlwaysSaves()
    {
        QFETCH(int, selectRow);
        QFETCH(int, removeRow);
        QFETCH(int, selectedRowAfter);
        auto store = threeWithFileRemoved();
        const QList<QUuid> ids = idsOf(store->conversations());
        const QUuid unknown = QUuid::createUuid();
        // Negative rows map to one and the same unknown id, so the selection set before can be
        // compared with the one found afterwards.
        const auto idAt = [&](int row) { return row < 0 ? unknown : ids.at(row); };
        store->setSelectedID(idAt(selectRow));

        store->remove(idAt(removeRow));

        QList<QUuid> left = ids;
        // Removing the unknown id takes nothing away, so in that row the full list is expected.
        left.removeAll(idAt(removeRow));
        QCOMPARE(idsOf(store->conversations()), left);
        QCOMPARE(store->selectedID(), idAt(selectedRowAfter));
        QCOMPARE(savedIds(), left);
    }

    void removingTheOnlyConversationLeavesNoSelection()
    {
        auto store = makeStore();
        const Conversation only = store->newChat(std::nullopt);
        store->remove(only.id);
        QVERIFY(store->conversations().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QCOMPARE(store->selected(), std::nullopt);
        // An empty list is saved as an empty array; the file is not deleted.
        QCOMPARE(readFile(), QByteArray("[]"));
    }

    void mergeReplacesByIdSortsAndSelects_data()
    {
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<bool>("emptyBatch");
        QTest::newRow("with a selection") << true << false;
        QTest::newRow("without a selection") << false << false;
        QTest::newRow("empty batch without a selection") << false << true;
        QTest::newRow("empty batch with a selection") << true << true;
    }

    void mergeReplacesByIdSortsAndSelects()
    {
        QFETCH(bool, selectedBefore);
        QFETCH(bool, emptyBatch);
        auto store = threeWithFileRemoved(); // a 30, b 20, c 10
        const Conversations stored = store->conversations();
        // Conversation b in the middle, so keeping it cannot be mistaken for selecting the first
        // row.
        const QUuid keptSelection = stored.at(1).id;
        store->setSelectedID(selectedBefore ? std::optional(keptSelection) : std::nullopt);

        // The same id as a but an older time, 5 instead of 30: the merged version replaces the
        // stored one even though it is older.
        Conversation olderA = stored.at(0);
        olderA.updatedAt = Timestamp {5};
        olderA.title = QStringLiteral("imported a");
        const Conversation newer = conversationAt(40, "new");
        const Conversation middle = conversationAt(15, "middle");
        // The same id a second time within the batch, to settle which of the two wins.
        Conversation laterA = olderA;
        laterA.title = QStringLiteral("imported a again");
        const Conversations batch = emptyBatch ? Conversations() : Conversations {olderA, newer, middle, laterA};

        store->merge(batch);

        // By time the result is new at 40, b at 20, middle at 15, c at 10 and a at 5. The replaced
        // a falls from first to last place and appears once.
        const QList<QUuid> expected = emptyBatch
            ? idsOf(stored)
            : QList<QUuid> {newer.id, stored.at(1).id, middle.id, stored.at(2).id, olderA.id};
        QCOMPARE(idsOf(store->conversations()), expected);
        // The later of the two entries with the same id wins, so the title is the one ending in
        // again.
        if (!emptyBatch)
            QCOMPARE(store->conversations().last(), laterA);
        // An existing selection is kept wherever its row ends up; without one, the first
        // conversation after sorting is selected, even when the batch is empty.
        QCOMPARE(store->selectedID(), selectedBefore ? keptSelection : expected.first());
        // The file was deleted beforehand, so this also shows that an empty batch is saved.
        QCOMPARE(savedIds(), expected);
    }

    void mergeIntoAnEmptyStoreLeavesNoSelection()
    {
        auto store = makeStore();
        store->merge({});
        // With no conversation in the list there is nothing to select, but the merge still writes
        // the file.
        QCOMPARE(store->selectedID(), std::nullopt);
        QCOMPARE(readFile(), QByteArray("[]"));
    }

    void savedFileIsOneCompactOwnerOnlyArrayThatReadsBack()
    {
        auto store = makeStore();
        const Conversation older = store->newChat(QUuid::createUuid());
        const Conversation newer = store->newChat(std::nullopt);
        // Updating the older chat moves it to the front; the rename below leaves the order alone.
        // Hence the file lists older before newer.
        store->updateMessages(older.id,
                              {ChatMessage::make(ChatRole::user, QStringLiteral("a\nb")),
                               ChatMessage::make(ChatRole::assistant, QStringLiteral("c"), TokenUsage {1, 2, 3})});
        store->rename(newer.id, QStringLiteral("Renamed"));

        const QByteArray bytes = readFile();
        QVERIFY(bytes.startsWith('['));
        // The message text does contain a line feed, but JSON writes it as an escape, so a raw one
        // could only come from indented output.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains(": "));
        QCOMPARE(savedIds(), (QList<QUuid> {older.id, newer.id}));
        QCOMPARE(QFile::permissions(filePath()) & ownerOnlyMask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(store->lastSavedBytes(), bytes.size());

        const Conversations inMemory = store->conversations();
        // Ends the first store before a second one opens the same file, so the comparison below
        // depends on the disk alone.
        store.reset();
        auto reloaded = makeStore();
        QCOMPARE(reloaded->conversations(), inMemory);
    }

    // Changes conversations that came from a file rather than from newChat(), so text taken over
    // from loading must not be written back in place of the changed one.
    void savesAfterLoadingWriteTheChangedConversations()
    {
        writeFile({conversationAt(30, "a"), conversationAt(20, "b"), conversationAt(10, "c")});
        auto store = makeStore();
        store->updateMessages(store->conversations().at(2).id,
                              {ChatMessage::make(ChatRole::user, QStringLiteral("x"))});
        // The update above moved c to the front, so the order is c, a, b and row 1 is now a.
        store->rename(store->conversations().at(1).id, QStringLiteral("renamed"));

        const Conversations inMemory = store->conversations();
        store.reset();
        QCOMPARE(makeStore()->conversations(), inMemory);
    }

    void failedSaveKeepsMemoryAndTheNextChangeRetries_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("a folder in the file's place") << "folder";
        QTest::newRow("disk full") << "full";
        // Root writes into read-only folders, so that case only means something for other users.
        if (geteuid() != 0)
            QTest::newRow("folder not writable") << "read-only";
    }

    void failedSaveKeepsMemoryAndTheNextChangeRetries()
    {
        QFETCH(QString, blocker);
        writeFile({conversationAt(10, "kept")});
        auto store = makeStore();
        const QString folder = QFileInfo(filePath()).absolutePath();
        const QByteArray before = readFile();
        // Optional so that the limit can be lifted again in the middle of the test.
        std::optional<FileSizeLimit> full;
        if (blocker == "folder") {
            QFile::remove(filePath());
            QVERIFY(QDir().mkpath(filePath()));
        } else if (blocker == "full") {
            // The limit is the size of the present file with one conversation; the list with a
            // second one needs more and cannot be written in full.
            full.emplace(before.size());
        } else {
            // The existing file stays readable, but no new file can be created in the folder.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^(Could not save|Not saving) the conversations")));
        // Reported once for the run of failed saves, and cleared by the next save that succeeds.
        QSignalSpy problemChanged(store.get(), &ConversationStore::saveProblemChanged);
        // Two changes fail in a row, here and in the rename, yet a single change of the problem is
        // expected below.
        const Conversation created = store->newChat(std::nullopt);
        store->rename(created.id, QStringLiteral("still failing"));
        store->flush();
        // Lifted before the checks, so that only the saves above ran under the limit.
        full.reset();
        QCOMPARE(store->conversations().size(), 2);
        QCOMPARE(store->conversations().first().id, created.id);
        QVERIFY(!store->saveProblem().isEmpty());
        QCOMPARE(problemChanged.size(), 1);
        // A failed save must leave the old file complete. In the folder case the test itself had
        // deleted it.
        if (blocker != "folder")
            QCOMPARE(readFile(), before);

        if (blocker == "folder")
            QVERIFY(QDir(filePath()).removeRecursively());
        else if (blocker == "read-only")
            QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner));
        // The obstacle is gone, and this change brings the next attempt to save.
        store->rename(created.id, QStringLiteral("after"));
        store->flush();
        QCOMPARE(store->saveProblem(), QString());
        // The problem changed twice in all: once when it appeared and once when it was cleared.
        QCOMPARE(problemChanged.size(), 2);
        // The file now also holds the chat that was created while saving was impossible.
        QCOMPARE(savedIds(), idsOf(store->conversations()));
        QCOMPARE(savedIds().size(), 2);
    }

    void listModelSignalsOneRowPerChange()
    {
        auto store = threeWithFileRemoved();
        QAbstractItemModel *model = store->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        const QUuid last = store->conversations().at(2).id;

        store->updateMessages(last, {ChatMessage::make(ChatRole::user, QStringLiteral("hello"))});
        QCOMPARE(changes.count(), 1);
        // The change is announced at the old row, 2, before the move to row 0. A view that tracks
        // rows would otherwise refresh the wrong one.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(model->index(0, 0).data(ConversationListModel::TitleRole).toString(), QStringLiteral("c"));
        QCOMPARE(model->index(0, 0).data(ConversationListModel::IdRole).toString(), JsonRead::uuidString(last));
        QCOMPARE(model->index(0, 0).data(ConversationListModel::MessageCountRole).toInt(), 1);

        store->rename(last, QStringLiteral("Renamed"));
        // The conversation is already at row 0, and renaming moves nothing, so just one more
        // change arrives.
        QCOMPARE(changes.count(), 2);
        store->newChat(std::nullopt);
        QCOMPARE(inserts.count(), 1);
        store->remove(last);
        QCOMPARE(removes.count(), 1);
        QCOMPARE(resets.count(), 0);
        // Three loaded, one added and one removed leaves three, without a reset that would make
        // views rebuild themselves.
        QCOMPARE(model->rowCount(), 3);
    }

    void roleNamesAndDateText()
    {
        auto store = makeStore();
        const QHash<int, QByteArray> roles = store->model()->roleNames();
        // Views written in QML address the roles by these names, so changing one breaks them
        // without a compile error.
        for (const QByteArray name : {"id", "title", "updatedAt", "updatedText", "messageCount"})
            QVERIFY2(roles.values().contains(name), name.constData());

        // Local time, so the expected text does not depend on the machine's time zone. The day is
        // not padded, while the hour is, on a 24-hour clock.
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7), Qt::LocalTime);
        QCOMPARE(ConversationListModel::updatedText(moment), QStringLiteral("Mar 5, 09:07"));
    }

    void selectedIdTextAcceptsAnyCaseAndEmpty()
    {
        auto store = makeStore();
        const QUuid id = QUuid::createUuid();
        // Text in lower case and without braces must give the same id.
        store->setSelectedIDText(id.toString(QUuid::WithoutBraces).toLower());
        QCOMPARE(store->selectedID(), id);
        // The selection may name a conversation that is not in the list; selected() then returns
        // nothing.
        QCOMPARE(store->selected(), std::nullopt);
        // Empty text clears the selection, which is how a string property can express having none.
        store->setSelectedIDText(QString());
        QCOMPARE(store->selectedID(), std::nullopt);
    }
};

// Runs under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestConversationStore)
#include "tst_conversationstore.moc"
