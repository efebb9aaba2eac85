/*
 * Checks that the command-line program and the application's own stores agree about the same
 * settings, conversations file and keyring. A test seeds the state through ProviderStore,
 * ConversationStore, QSettings or plain file writes, starts the program with runCli(), and then
 * compares its exit code, its two output streams, the requests a ProviderServer recorded and what
 * is now on disk. Seeded data has to be written out before the program starts, which is why stores
 * are flushed, closed by a block or waited for first. The tests share one home folder, and init()
 * brings it back to an empty state between them.
 */
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/messageversions.h"
#include "model/providerstore.h"
#include "model/secretstore.h"
#include "providerserver.h"
#include "testhome.h"
#include "wirelines.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// orvane-cli's commands over the stores, run as a user runs them: the real binary, a temporary
// home shared with this process, the real Secret Service.
namespace {

// An upper limit for waiting on the child process, on keyring work and on a store noticing a
// changed file. The waits end as soon as their condition holds, so a generous value costs time
// only when something hangs.
constexpr int waitMs = 60000;

// What one finished run left behind. The streams stay apart because tests parse standard output as
// JSON or compare it whole, while error texts are looked for in err.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end and returns what it printed. The wait goes through the event loop
// instead of blocking, so servers and stores living in this thread keep working while the child
// runs; a blocking wait could leave the child waiting for a reply that this process never sends. A
// non-empty busAddress replaces the session bus for the child alone.
Run runCli(const QStringList &arguments, const QString &busAddress = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A key in the environment of whoever runs the tests must not reach the child, since the tests
    // are about the keys that are stored or given.
    environment.remove(QStringLiteral("ORVANE_API_KEY"));
    if (!busAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
    // The spy has to exist before start(), or a signal sent early would be missed and the wait
    // would run to its limit.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    // QProcess does not emit finished() when the program cannot be started, so a wrong path ends
    // here too, after the full wait. qFatal() stops the whole test run; the QVERIFY macros cannot
    // be used because they return without a value.
    if (!finished.wait(waitMs))
        qFatal("orvane-cli did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Parses the complete output as one document. Text after the closing bracket is a parse error, as
// is empty output, so a stray message on standard output stops the run here and does not go
// unnoticed.
QJsonArray jsonArrayOf(const QByteArray &out)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qFatal("not one JSON array: %s", out.constData());
    return document.array();
}

// Keyring writes finish later than the store call that caused them. This handles events until the
// store counts no pending job, and it returns nothing because the macro leaves with a plain return
// on failure.
void waitForKeychain(ProviderStore &store)
{
    QTRY_COMPARE_WITH_TIMEOUT(store.pendingKeychainJobs(), 0, waitMs);
}

// Every entry under root with its permissions and, for a file, its bytes.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    // Maps relative path to description, so two snapshots of the same folder compare equal
    // whatever order the iterator delivers entries in. Times are left out: rewriting a file with
    // the same bytes and permissions does not show as a difference.
    QMap<QString, QByteArray> tree;
    // Hidden and System are needed so that dot files and special entries count as well; without
    // them a leftover of that kind would escape the comparison.
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // The permissions come first, in hexadecimal, so a changed mode alone makes the snapshots
        // differ. A file that its owner, the current user, may read and write and nobody else may
        // touch starts with "6600 ", followed by its content.
        QByteArray description = QByteArray::number(int(entry.permissions()), 16) + ' ';
        if (entry.isDir()) {
            description += "folder";
        } else {
            QFile file(entry.filePath());
            // A file that cannot be opened still gets an entry, so its appearing or vanishing is
            // noticed even though its bytes are not compared.
            description += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        tree.insert(QDir(root).relativeFilePath(entry.filePath()), description);
    }
    return tree;
}

// Whether the Secret Service holds an entry for this provider.
bool hasSecret(const QUuid &id)
{
    // Turns the callback of SecretStore into a plain answer by handling events until the outcome
    // is set. The callback writes to a local variable by reference, so the function must not
    // return before it has run; a timeout therefore ends the process.
    SecretStore secrets(ProviderKeyring::serviceName);
    std::optional<SecretStore::ReadOutcome> outcome;
    secrets.read(ProviderKeyring::entryName(id), [&](SecretStore::ReadOutcome o, const QString &) { outcome = o; });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, waitMs))
        qFatal("secret store read did not finish");
    // A failed read is kept apart from a missing entry. Otherwise a keyring that cannot be reached
    // would look like proof that no key was stored.
    if (outcome == SecretStore::ReadOutcome::failed)
        qFatal("secret store read failed: %s", qPrintable(secrets.lastFailure()));
    return outcome == SecretStore::ReadOutcome::found;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows for the slot of
// the same name, which runs once per row, and init() runs before every one of those runs, so rows
// do not see each other's files.
class TestCliStores : public QObject
{
    Q_OBJECT

private:
    // QSettings finds its folder once per process: one home for all tests, emptied in init().
    std::unique_ptr<TestHome> m_home;

    QString conversationsPath() const { return m_home->dataDir() + QStringLiteral("/Orvane/conversations.json"); }

    // Two providers with keys pointing at the server, the second one selected.
    Providers storeTwoProviders(const ProviderServer &server)
    {
        // The store lives only in this function. Callers work with the returned list, where index
        // 0 is the OpenAI provider and index 1 the Anthropic one, and expected rows in the data
        // tables refer to these positions.
        ProviderStore store;
        Provider first = server.provider(ProviderWire::openAI, QStringLiteral("sk-first"));
        // A fresh id gives the provider its own keyring entry. init() does not empty the keyring,
        // so a fixed id could meet a key left by an earlier test.
        first.id = QUuid::createUuid();
        first.name = QStringLiteral("First");
        Provider second = server.provider(ProviderWire::anthropic, QStringLiteral("sk-second"));
        second.id = QUuid::createUuid();
        // The name carries a terminal control sequence, an escape character up to a bell, so that
        // tests can see whether the plain text listing passes it on to the terminal.
        second.name = QStringLiteral("Second \x1b]0;title\x07");
        second.model = QStringLiteral("m-second");
        store.add(first);
        store.add(second);
        store.setSelectedID(second.id);
        // The child reads the keys from the keyring, so they must have arrived there before the
        // store goes away and a command is started.
        waitForKeychain(store);
        return store.providers();
    }

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }

    // Settings are cleared through QSettings and synced, so that both this process's cached view
    // and the stored file are empty before the child reads them. Removing the folder of the
    // conversations file takes stored attachments with it. The data folder is made again because
    // one test row deletes it. The cache folder and the keyring are left as they are.
    void init()
    {
        QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        settings.clear();
        settings.sync();
        QDir(QFileInfo(conversationsPath()).absolutePath()).removeRecursively();
        QDir().mkpath(m_home->dataDir());
    }

    // JSON output must give the name back unchanged, control characters included, since JSON
    // escapes them itself. The text output is meant for a terminal and must not contain them. The
    // keys may appear in neither; JSON says "set" in their place.
    void providersListsWithoutKeys()
    {
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);

        const Run json = runCli({QStringLiteral("providers"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        QVERIFY(!json.out.contains("sk-first") && !json.out.contains("sk-second"));
        const QJsonArray array = jsonArrayOf(json.out);
        QCOMPARE(array.size(), 2);
        const QJsonObject second = array.at(1).toObject();
        QCOMPARE(second.value("id").toString(), JsonRead::uuidString(providers.at(1).id));
        QCOMPARE(second.value("name").toString(), providers.at(1).name);
        QCOMPARE(second.value("wire").toString(), QStringLiteral("anthropic"));
        QCOMPARE(second.value("baseURL").toString(), server.baseUrl());
        QCOMPARE(second.value("model").toString(), QStringLiteral("m-second"));
        QCOMPARE(second.value("key").toString(), QStringLiteral("set"));
        QCOMPARE(second.value("selected").toBool(), true);
        QCOMPARE(array.at(0).toObject().value("selected").toBool(), false);

        const Run text = runCli({QStringLiteral("providers")});
        QCOMPARE(text.exitCode, 0);
        // Both stored keys begin with this prefix, so one check covers them, including a shortened
        // form that keeps the beginning.
        QVERIFY(!text.out.contains("sk-"));
        QVERIFY2(!text.out.contains('\x1b') && !text.out.contains('\x07'), text.out.constData());
        QVERIFY(text.out.contains(JsonRead::uuidString(providers.at(0).id).toUtf8()));
        QVERIFY(text.out.contains("(selected)"));
    }

    // The keys are stored over the real bus first, and the child alone is then pointed at a socket
    // path where nothing listens. Being unable to look up keys is reported per provider and does
    // not make the listing fail: the exit code stays 0.
    void providersSaysWhenThereIsNoSecretStore()
    {
        ProviderServer server;
        storeTwoProviders(server);
        const Run run = runCli({QStringLiteral("providers"), QStringLiteral("--json")},
                               QStringLiteral("unix:path=") + m_home->path() + QStringLiteral("/no-bus"));
        QCOMPARE(run.exitCode, 0);
        for (const QJsonValue &provider : jsonArrayOf(run.out))
            QCOMPARE(provider.toObject().value("key").toString(), QStringLiteral("no secret store"));
    }

    // The stored value is JSON cut off in the middle. The program has to report it with exit code
    // 1 and leave it where it is, so that nothing is lost by looking.
    void providersReportsAnUnreadableListAndChangesNothing()
    {
        QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        settings.setValue(QStringLiteral("providers.v1"), QByteArray("[{\"id\":"));
        settings.sync();

        const Run run = runCli({QStringLiteral("providers")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("cannot be read"));
        // Reads in what the child may have written. Without it the next line could answer from
        // this process's own view, and a key added by the child would go unseen.
        settings.sync();
        QCOMPARE(settings.allKeys(), QStringList {QStringLiteral("providers.v1")});
    }

    // The rows pair a command with the state of the conversations file. "<id>" is a placeholder,
    // filled in by the test once the conversation exists.
    void readingCommandsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("conversations"); // "readable", "unreadable" or "no data folder"
        QTest::addColumn<int>("exitCode"); // -1: any
        QTest::newRow("providers") << QStringList {"providers"} << "readable" << 0;
        QTest::newRow("providers --json") << QStringList {"providers", "--json"} << "readable" << 0;
        QTest::newRow("conversations") << QStringList {"conversations"} << "readable" << 0;
        QTest::newRow("conversations of an unreadable file") << QStringList {"conversations"} << "unreadable" << 1;
        // The temp folder the window falls back to may hold anything.
        QTest::newRow("conversations without a data folder")
            << QStringList {"conversations", "--json"} << "no data folder" << -1;
        QTest::newRow("export-markdown") << QStringList {"export-markdown", "<id>"} << "readable" << 0;
        QTest::newRow("export-markdown of an unreadable file")
            << QStringList {"export-markdown", "<id>"} << "unreadable" << 1;
        QTest::newRow("chat") << QStringList {"chat", "Hello"} << "readable" << 0;
        // Listing models has no need of the conversations file, so an unreadable one must neither
        // fail the command nor be touched by it.
        QTest::newRow("models") << QStringList {"models"} << "unreadable" << 0;
    }

    // The window's store would move the older key into the keyring, write the selection back and
    // move an unreadable conversations file aside; orvane-cli only reads.
    void readingCommandsChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, conversations);
        QFETCH(int, exitCode);
        ProviderServer server;
        server.setChatReply(ProviderWire::openAI,
                            ServerReply::sse(WireLines::reply(ProviderWire::openAI, {"Hi"}, {1, 1, 2})));
        server.setModelsReply(ServerReply::models({QStringLiteral("m-a")}));
        // This provider goes into the settings as JSON with its key inside, and ProviderStore is
        // bypassed on purpose: adding it there would put the key into the keyring and spoil the
        // check made at the end.
        Provider older = server.provider(ProviderWire::openAI, QStringLiteral("sk-older"));
        older.id = QUuid::createUuid();
        older.name = QStringLiteral("Older");
        {
            // The block ends the QSettings object, which writes its values out. The snapshot below
            // and the child both depend on the file being there already.
            QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
            settings.setValue(QStringLiteral("providers.v1"),
                              QJsonDocument(QJsonArray {older.toJson()}).toJson(QJsonDocument::Compact));
            // The selected id belongs to no stored provider. The chat row shows that the program
            // still settles on the one provider there is, and the snapshot shows that it does not
            // correct the setting.
            settings.setValue(QStringLiteral("selectedProviderID.v1"), QUuid::createUuid().toString());
        }
        const Conversation conversation = Conversation::make(std::nullopt);
        if (conversations == QStringLiteral("readable"))
            QVERIFY(
                TestHome::writeFile(conversationsPath(), QJsonDocument(QJsonArray {conversation.toJson()}).toJson()));
        else if (conversations == QStringLiteral("unreadable"))
            QVERIFY(TestHome::writeFile(conversationsPath(), "[{\"id\":"));
        else
            QVERIFY(QDir(m_home->dataDir()).removeRecursively());
        arguments.replaceInStrings(QStringLiteral("<id>"), JsonRead::uuidString(conversation.id));
        // Taken after all the seeding and directly before the run, so whatever differs afterwards
        // was done while the command ran. It covers the whole home and not just the data folder.
        const QMap<QString, QByteArray> before = treeOf(m_home->path());

        const Run run = runCli(arguments);

        if (exitCode >= 0)
            QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QCOMPARE(treeOf(m_home->path()), before);
        // The keyring lies outside the home folder, so the snapshot cannot show a key being moved
        // there; it has to be asked separately.
        QVERIFY(!hasSecret(older.id));
        // value(0) yields an empty request when none came, so a missing request fails the
        // comparison instead of reading past the end. The header shows that the key inside the
        // settings is usable without having been moved.
        if (arguments.constFirst() == QStringLiteral("chat"))
            QCOMPARE(server.requests().value(0).header("Authorization"), QByteArray("Bearer sk-older"));
        if (arguments == QStringList {"providers"})
            QVERIFY2(run.out.contains("key       set"), run.out.constData());
    }

    // A choice such as "id:1" stands for the id of the provider at that index, because the ids are
    // created anew in every run and cannot be written into the table. expectedRow is an index into
    // the same list.
    void chatAndModelsUseAStoredProvider_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("choice"); // "" leaves --provider out
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("chat by name") << "chat"
                                      << "First" << 0;
        QTest::newRow("chat by name ignoring case") << "chat"
                                                    << "first" << 0;
        QTest::newRow("chat by id") << "chat"
                                    << "id:0" << 0;
        QTest::newRow("chat with the selected provider") << "chat"
                                                         << "" << 1;
        QTest::newRow("models by id") << "models"
                                      << "id:1" << 1;
    }

    void chatAndModelsUseAStoredProvider()
    {
        QFETCH(QString, command);
        QFETCH(QString, choice);
        QFETCH(int, expectedRow);
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);
        // Both wires are given a reply, so picking the wrong provider shows up as a wrong header
        // or model below and not as a server without an answer.
        for (ProviderWire wire : Wire::allCases())
            server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"Hi"}, {1, 1, 2})));
        server.setModelsReply(ServerReply::models({QStringLiteral("m-b"), QStringLiteral("m-a")}));
        // Cuts off the first three characters and uses the rest as an index: "id:1" becomes "1"
        // and then the id of the second provider, without braces.
        if (choice.startsWith(QStringLiteral("id:")))
            choice = providers.at(choice.mid(3).toInt()).id.toString(QUuid::WithoutBraces);

        QStringList arguments {command};
        if (!choice.isEmpty())
            arguments << QStringLiteral("--provider") << choice;
        if (command == QStringLiteral("chat"))
            arguments << QStringLiteral("Hello");
        const Run run = runCli(arguments);

        QVERIFY2(run.exitCode == 0, run.err.constData());
        const Provider &expected = providers.at(expectedRow);
        QCOMPARE(server.requests().size(), 1);
        // The two wires carry the key differently, as a bearer token or in x-api-key, so the
        // header tells which provider was used as well as which key.
        const RecordedRequest request = server.requests().first();
        if (expected.wire == ProviderWire::openAI)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + expected.apiKey.toUtf8());
        else
            QCOMPARE(request.header("x-api-key"), expected.apiKey.toUtf8());
        if (command == QStringLiteral("chat"))
            QCOMPARE(request.json().value("model").toString(), expected.model);
    }

    void providerMistakesAreUsageMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("mentioned");
        QTest::newRow("unknown name") << QStringList {"models", "--provider", "Nobody"} << QByteArray("Nobody");
        QTest::newRow("with --wire") << QStringList {"chat", "--provider", "First", "--wire", "openAI", "hi"}
                                     << QByteArray("--wire");
    }

    // Exit code 2 marks a mistake in the arguments, as opposed to 1 for a command that failed. The
    // mistake must be found before anything is sent, hence the empty request list, and the message
    // has to name the offending argument.
    void providerMistakesAreUsageMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, mentioned);
        ProviderServer server;
        storeTwoProviders(server);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(mentioned), run.err.constData());
        QVERIFY(server.requests().isEmpty());
    }

    void conversationsListNewestFirst()
    {
        Conversations seeded;
        {
            // The store is closed by the end of the block without an explicit flush, so the test
            // relies on its changes being on disk by then.
            ConversationStore store(conversationsPath());
            const Conversation older = store.newChat(std::nullopt);
            const Conversation newer = store.newChat(QUuid::createUuid());
            // Changing the older conversation makes it the most recently updated, so the expected
            // order is the reverse of the order of creation. A listing sorted by creation would
            // fail. The text also plants an escape character in the title.
            store.updateMessages(older.id,
                                 {ChatMessage::make(ChatRole::user, QStringLiteral("First\x1b[2J question")),
                                  ChatMessage::make(ChatRole::assistant, QStringLiteral("Answer"))});
            seeded = store.conversations();
            QCOMPARE(seeded.first().id, older.id);
        }

        const Run json = runCli({QStringLiteral("conversations"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonArray array = jsonArrayOf(json.out);
        QCOMPARE(array.size(), 2);
        // Comparing position by position checks the order together with the values. The times are
        // read with milliseconds, as a coarser format would lose part of updatedAt and the
        // comparison would fail.
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonObject object = array.at(i).toObject();
            QCOMPARE(object.value("id").toString(), JsonRead::uuidString(seeded.at(i).id));
            QCOMPARE(object.value("title").toString(), seeded.at(i).title);
            QCOMPARE(object.value("messageCount").toInt(), seeded.at(i).messages.size());
            const QDateTime updated = QDateTime::fromString(object.value("updatedAt").toString(), Qt::ISODateWithMs);
            QCOMPARE(updated, seeded.at(i).updatedAt.toDateTime());
        }

        const Run text = runCli({QStringLiteral("conversations")});
        QCOMPARE(text.exitCode, 0);
        const QList<QByteArray> lines = text.out.split('\n');
        QVERIFY(lines.at(0).startsWith(JsonRead::uuidString(seeded.at(0).id).toUtf8()));
        QVERIFY(lines.at(0).contains("2 messages"));
        QVERIFY(!text.out.contains('\x1b'));
    }

    // search builds the index when there is none, brings it up to what another program changed,
    // and prints id, title, date and snippet; a query with nothing to find is a usage mistake.
    void searchFindsThroughTheIndex()
    {
        // init() does not clear the cache folder, so an index from an earlier test could still be
        // there. Removing it makes the first search build one.
        QDir(m_home->path() + QStringLiteral("/cache")).removeRecursively();
        ConversationStore store(conversationsPath());
        const Conversation trip = store.newChat(std::nullopt);
        store.updateMessages(trip.id,
                             {ChatMessage::make(ChatRole::user, QStringLiteral("Where to eat in Zürich?")),
                              ChatMessage::make(ChatRole::assistant, QStringLiteral("The café by the lake.\x1b[2J"))});
        const Conversation other = store.newChat(std::nullopt);
        store.updateMessages(other.id, {ChatMessage::make(ChatRole::user, QStringLiteral("Nothing to eat here"))});
        // The store stays open for the rest of the test, so its changes have to be written
        // explicitly before the child looks at the file.
        store.flush();

        // The query differs from the text in case and accents, and its words are in two different
        // messages: "Zürich" in the question, "café" in the answer. The other conversation shares
        // only "eat", so exactly one hit is expected.
        const Run json = runCli({QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("CAFE zurich")});
        QCOMPARE(json.exitCode, 0);
        const QJsonArray array = jsonArrayOf(json.out);
        QCOMPARE(array.size(), 1);
        const QJsonObject hit = array.first().toObject();
        QCOMPARE(hit.value("id").toString(), JsonRead::uuidString(trip.id));
        QCOMPARE(hit.value("title").toString(), QStringLiteral("Where to eat in Zürich?"));
        QCOMPARE(QDateTime::fromString(hit.value("updatedAt").toString(), Qt::ISODateWithMs),
                 store.conversation(trip.id)->updatedAt.toDateTime());
        QVERIFY2(hit.value("snippet").toString().contains(QStringLiteral("café by the lake")),
                 qPrintable(hit.value("snippet").toString()));

        // The index exists by now and does not know this title. The next search must notice the
        // changed file, list the renamed conversation first and still find the trip through the
        // word in its answer.
        store.rename(other.id, QStringLiteral("Lake walks"));
        store.flush();
        const Run text = runCli({QStringLiteral("search"), QStringLiteral("lake")});
        QCOMPARE(text.exitCode, 0);
        const QList<QByteArray> lines = text.out.split('\n');
        QVERIFY2(lines.at(0).startsWith(JsonRead::uuidString(other.id).toUtf8()), text.out.constData());
        QVERIFY(lines.at(0).contains("Lake walks"));
        QVERIFY(text.out.contains(JsonRead::uuidString(trip.id).toUtf8()));
        QVERIFY(!text.out.contains('\x1b'));

        // Finding nothing is a valid result with exit code 0.
        const Run none = runCli({QStringLiteral("search"), QStringLiteral("submarine")});
        QCOMPARE(none.exitCode, 0);
        QVERIFY(!none.out.contains(JsonRead::uuidString(trip.id).toUtf8()));
        // A missing query and one made of punctuation alone are treated alike: exit code 2 and
        // nothing on standard output, not even an empty array under --json.
        for (const QStringList &arguments : {QStringList {"search"}, QStringList {"search", "--json", "* !"}}) {
            const Run wrong = runCli(arguments);
            QCOMPARE(wrong.exitCode, 2);
            QVERIFY(wrong.out.isEmpty());
        }
    }

    // A local server is used without a key, stored or given; a conversation's cost is listed at
    // the stored prices, and only where some reply's cost is known.
    void aLocalServerWithoutAKeyAndWhatTheRepliesCost()
    {
        ProviderServer server;
        server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hi"}, {1, 1, 2})));
        {
            ProviderStore store;
            Provider local = server.provider(ProviderWire::openAI, QString());
            local.name = QStringLiteral("Local");
            local.noKey = true;
            // Prices count per million tokens, input first and output second. Only the model
            // "priced" has an entry, so a reply from any other model has no known cost.
            local.prices = {{QStringLiteral("priced"), {1, 2}}};
            store.add(local);
            waitForKeychain(store);
        }
        const QByteArray reply = runCli({QStringLiteral("chat"), QStringLiteral("--provider"), QStringLiteral("Local"),
                                         QStringLiteral("Hello")})
                                     .out;
        QCOMPARE(reply, QByteArray("Hi\n"));
        const Run given
            = runCli({"chat", "--wire", "openAI", "--base-url", server.baseUrl(), "--model", "m", "--no-key", "Hello"});
        QVERIFY2(given.exitCode == 0, given.err.constData());
        QCOMPARE(server.requests().size(), 2);
        // The header has to be absent altogether; an empty bearer token would not pass.
        for (const RecordedRequest &request : server.requests())
            QVERIFY(!request.hasHeader("Authorization"));
        const QJsonArray providers = jsonArrayOf(runCli({"providers", "--json"}).out);
        QCOMPARE(providers.at(0).toObject().value("key").toString(), QStringLiteral("not needed"));

        // One million prompt tokens at 1 and half a million completion tokens at 2 make 1 + 1 = 2,
        // the amount expected at the end.
        ChatMessage priced
            = ChatMessage::make(ChatRole::assistant, QStringLiteral("a"), TokenUsage {1'000'000, 500'000, {}});
        priced.model = QStringLiteral("priced");
        ChatMessage unpriced = priced;
        // The copy needs an id of its own because both messages go into the same conversation. Its
        // usage stays the same, so the missing price is what keeps its cost unknown.
        unpriced.id = QUuid::createUuid();
        unpriced.model = QStringLiteral("other");
        {
            ConversationStore store(conversationsPath());
            const Conversation withCost = store.newChat(std::nullopt);
            store.updateMessages(withCost.id,
                                 {ChatMessage::make(ChatRole::user, QStringLiteral("q")), priced, unpriced});
            const Conversation without = store.newChat(std::nullopt);
            store.updateMessages(without.id, {unpriced});
        }
        const QJsonArray conversations = jsonArrayOf(runCli({"conversations", "--json"}).out);
        QCOMPARE(conversations.size(), 2);
        // This conversation was changed last and is listed first. With no known cost the field is
        // left out, since 0 would claim that the reply was free.
        QVERIFY(!conversations.at(0).toObject().contains("cost"));
        // The reply without a price adds nothing to the sum and does not hide the known part.
        QCOMPARE(conversations.at(1).toObject().value("cost").toDouble(), 2.0);
    }

    // providerRow is the index of the provider expected to receive the request. The prompt is
    // checked twice, as sent and as stored, because --system also changes the conversation itself.
    void chatContinuesAStoredConversation_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("providerRow");
        QTest::addColumn<QString>("sentSystem");
        QTest::addColumn<QString>("storedSystem");

        QTest::newRow("the conversation's own provider and settings") << QStringList {"--json"} << 0 << "Be brief."
                                                                      << "Be brief.";
        QTest::newRow("--system sets the prompt, --provider another provider")
            << QStringList {"--system", "Terse.", "--provider", "id:1"} << 1 << "Terse."
            << "Terse.";
    }

    // The window's store stays open in this process while the terminal adds a turn.
    void chatContinuesAStoredConversation()
    {
        QFETCH(QStringList, options);
        QFETCH(int, providerRow);
        QFETCH(QString, sentSystem);
        QFETCH(QString, storedSystem);
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);
        for (ProviderWire wire : Wire::allCases())
            server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"Fine", "."}, {7, 2, 9})));

        ConversationStore window(conversationsPath());
        const Conversation chat = window.newChat(providers.at(0).id);
        ChatMessages path {ChatMessage::make(ChatRole::user, QStringLiteral("Q")),
                           ChatMessage::make(ChatRole::assistant, QStringLiteral("A0"))};
        // Puts "A" in the place of "A0" at index 1 and keeps "A0" as another version. With the
        // empty reply appended the path has three messages, of which just "Q" and "A" may be sent;
        // the replaced version and the empty reply must not reach the provider.
        path = MessageVersions::branched(path, 1, {ChatMessage::make(ChatRole::assistant, QStringLiteral("A"))});
        path.append(ChatMessage::make(ChatRole::assistant, QString())); // left empty by a stop
        window.updateMessages(chat.id, path);
        ConversationSettings settings {QStringLiteral("Be brief."), {}};
        settings.parameters.temperature = 0.5;
        window.setSettings(chat.id, settings);
        // A second, later conversation puts the first one behind it. The terminal's turn then has
        // to bring that one back to the front, and this one gives the window something unrelated
        // to save afterwards.
        const Conversation newer = window.newChat(std::nullopt);
        window.rename(newer.id, QStringLiteral("Newer"));
        window.flush();

        options.replaceInStrings(QStringLiteral("id:1"), JsonRead::uuidString(providers.at(1).id));
        // The id is passed in lower case and must still name the conversation.
        const Run run = runCli(QStringList {"chat", "--conversation", JsonRead::uuidString(chat.id).toLower()} + options
                               + QStringList {"How are you?"});
        QVERIFY2(run.exitCode == 0, run.err.constData());

        const Provider &provider = providers.at(providerRow);
        QCOMPARE(server.requests().size(), 1);
        const QJsonObject body = server.requests().first().json();
        // On the OpenAI wire the system prompt is the first message and is taken off here; on the
        // Anthropic wire it is a field of the body. What remains can then be compared in the same
        // way for both.
        QJsonArray sent = body.value("messages").toArray();
        if (provider.wire == ProviderWire::openAI) {
            QCOMPARE(server.requests().first().header("Authorization"),
                     QByteArray("Bearer ") + provider.apiKey.toUtf8());
            QCOMPARE(sent.takeAt(0).toObject(), (QJsonObject {{"role", "system"}, {"content", sentSystem}}));
        } else {
            QCOMPARE(server.requests().first().header("x-api-key"), provider.apiKey.toUtf8());
            QCOMPARE(body.value("system").toString(), sentSystem);
        }
        QCOMPARE(body.value("temperature").toDouble(), 0.5);
        QStringList sentTexts;
        for (const QJsonValue &message : sent) {
            // The text of a message is either the content itself or sits in the first block of a
            // list, depending on how the wire writes it.
            const QJsonValue content = message["content"];
            sentTexts.append(message["role"].toString() + ": "
                             + (content.isString() ? content.toString() : content[0]["text"].toString()));
        }
        QCOMPARE(sentTexts, (QStringList {"user: Q", "assistant: A", "user: How are you?"}));

        // Stored back under the store's rules, read by a reader of its own.
        const ConversationStore reread(conversationsPath(), StoreAccess::readOnly);
        const Conversation stored = reread.conversations().first();
        QCOMPARE(stored.id, chat.id);
        QCOMPARE(stored.title, QStringLiteral("Q"));
        QCOMPARE(stored.systemPrompt, storedSystem);
        QCOMPARE(stored.parameters, settings.parameters);
        // The three earlier messages must come back untouched, including the replaced version and
        // the empty reply that were not sent. The question and the answer bring the total to five,
        // and the answer is the two streamed pieces joined.
        QCOMPARE(stored.messages.mid(0, 3), path);
        QCOMPARE(stored.messages.size(), 5);
        QCOMPARE(stored.messages.at(3).content, QStringLiteral("How are you?"));
        QCOMPARE(stored.messages.at(4).role, ChatRole::assistant);
        QCOMPARE(stored.messages.at(4).content, QStringLiteral("Fine."));
        QVERIFY(stored.messages.at(4).usage);
        // The scripted usage is 7, 2 and 9; the second number is the count of completion tokens.
        QCOMPARE(stored.messages.at(4).usage->completionTokens, std::optional<qint64>(2));

        const Run listed = runCli({QStringLiteral("conversations"), QStringLiteral("--json")});
        const QJsonObject first = jsonArrayOf(listed.out).first().toObject();
        QCOMPARE(first.value("systemPrompt").toString(), storedSystem);
        QCOMPARE(first.value("parameters").toObject(), (QJsonObject {{"temperature", 0.5}}));
        // The last entry is the newer conversation, which has no prompt of its own, so the field
        // is missing instead of empty.
        QVERIFY(!jsonArrayOf(listed.out).last().toObject().contains("systemPrompt"));

        // The window's next save keeps the terminal's turn, and the window comes to show it.
        window.rename(newer.id, QStringLiteral("Renamed"));
        window.flush();
        const ConversationStore after(conversationsPath(), StoreAccess::readOnly);
        QCOMPARE(after.conversation(chat.id)->messages.size(), 5);
        QCOMPARE(after.conversation(newer.id)->title, QStringLiteral("Renamed"));
        QTRY_COMPARE_WITH_TIMEOUT(window.conversation(chat.id)->messages.size(), 5, waitMs);
    }

    // Files go with the message and are stored beside the history before it; a later turn, on
    // the other wire, sends them again. A file that cannot be attached stops the turn unsent.
    void chatAttachesFilesAndSendsThemAgain()
    {
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);
        for (ProviderWire wire : Wire::allCases())
            server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, {"Seen"}, {1, 1, 2})));
        ConversationStore window(conversationsPath());
        const Conversation chat = window.newChat(providers.at(0).id);
        window.flush();
        const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
        const QString gifPath = m_home->path() + QStringLiteral("/dot.gif");
        const QString notesPath = m_home->path() + QStringLiteral("/notes.md");
        const QString blobPath = m_home->path() + QStringLiteral("/blob.bin");
        QVERIFY(TestHome::writeFile(gifPath, gif));
        QVERIFY(TestHome::writeFile(notesPath, "# Notes\n"));
        // The length is given because the bytes contain a zero, where a plain C string would end.
        QVERIFY(TestHome::writeFile(blobPath, QByteArray("\x01\x00\x02", 3)));
        const QString id = JsonRead::uuidString(chat.id);

        const Run first = runCli({"chat", "--conversation", id, "--attach", gifPath, "--attach", notesPath, "Look"});
        QVERIFY2(first.exitCode == 0, first.err.constData());
        QCOMPARE(server.requests().size(), 1);
        const QJsonArray sent = server.requests().at(0).json().value("messages").toArray();
        // The image was attached first, yet it is sent last: the typed text leads, then text files
        // wrapped in a file tag, then images. The stored attachments, checked below, keep the
        // order of the command line.
        QCOMPARE(sent.last()["content"].toArray(),
                 (QJsonArray {
                     QJsonObject {{"type", "text"}, {"text", "Look"}},
                     QJsonObject {{"type", "text"}, {"text", "<file name=\"notes.md\">\n# Notes\n\n</file>"}},
                     QJsonObject {
                         {"type", "image_url"},
                         {"image_url",
                          QJsonObject {{"url", QString::fromLatin1("data:image/gif;base64," + gif.toBase64())}}}}}));

        const ConversationStore reread(conversationsPath(), StoreAccess::readOnly);
        const Attachments stored = reread.conversation(chat.id)->messages.at(0).attachments;
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).name, QStringLiteral("dot.gif"));
        QCOMPARE(stored.at(0).mediaType, QStringLiteral("image/gif"));
        QCOMPARE(stored.at(1).mediaType, QStringLiteral("text/markdown"));
        // An attachment is stored under its SHA-256 digest, not its name, and readable and
        // writable for the owner alone. Qt reports the current user's rights beside the owner's,
        // so both pairs of flags are expected.
        const QString folder = QFileInfo(conversationsPath()).absolutePath() + QStringLiteral("/attachments/");
        QCOMPARE(TestHome::readFile(folder + stored.at(0).sha256), gif);
        QCOMPARE(QFile::permissions(folder + stored.at(0).sha256),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        // No --attach this time: the image has to come from the stored copy and be written in the
        // form of the Anthropic wire, where it leads the content of the first message. Index 2 is
        // the new question, after the old one and its answer.
        const Run again = runCli(
            {"chat", "--conversation", id, "--provider", JsonRead::uuidString(providers.at(1).id), "And now?"});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QCOMPARE(server.requests().size(), 2);
        const QJsonArray history = server.requests().at(1).json().value("messages").toArray();
        QCOMPARE(history.at(0)["content"][0].toObject(),
                 (QJsonObject {{"type", "image"},
                               {"source",
                                QJsonObject {{"type", "base64"},
                                             {"media_type", "image/gif"},
                                             {"data", QString::fromLatin1(gif.toBase64())}}}}));
        QCOMPARE(history.at(2)["content"].toString(), QStringLiteral("And now?"));

        // The refused turn must leave the file byte for byte as it was, and the request count must
        // stay at two.
        const QByteArray before = TestHome::readFile(conversationsPath());
        const Run refused = runCli({"chat", "--conversation", id, "--attach", blobPath, "Q"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("“blob.bin” cannot be attached"), refused.err.constData());
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(TestHome::readFile(conversationsPath()), before);
    }

    // The terminal stores what the window would: the reasoning beside the answer, and the mark of
    // a body that ended without its end marker.
    void chatInAStoredConversationKeepsReasoningAndEnding()
    {
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);
        // One event carries reasoning and answer together, and the body then stops without a
        // finish reason or end marker. Printed output has the answer alone, the stored message has
        // both in separate fields, and the exit code is 1 even though text arrived.
        server.setChatReply(
            ProviderWire::openAI,
            ServerReply::sse({R"(data: {"choices":[{"index":0,"delta":{"content":"<think>Hm.</think>Fine."}}]})", ""}));
        ConversationStore window(conversationsPath());
        const Conversation chat = window.newChat(providers.at(0).id);
        window.flush();

        const Run run = runCli({"chat", "--conversation", JsonRead::uuidString(chat.id), "--provider",
                                JsonRead::uuidString(providers.at(0).id), "How are you?"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray("Fine.\n"));
        QCOMPARE(run.err, QByteArray("Connection lost — the reply may be incomplete\n"));
        const ConversationStore reread(conversationsPath(), StoreAccess::readOnly);
        const ChatMessage reply = reread.conversations().first().messages.last();
        QCOMPARE(reply.content, QStringLiteral("Fine."));
        QCOMPARE(reply.reasoning, QStringLiteral("Hm."));
        QCOMPARE(reply.ending, std::optional(ReplyEnding::interrupted));
    }

    // storedMessages is 0 when the file must stay unchanged and 2 when question and partial answer
    // are kept. An unknown id counts as a usage mistake and gives 2; a failing provider gives 1.
    void chatInAStoredConversationFailsSafely_data()
    {
        QTest::addColumn<QString>("conversation"); // "unknown" or the reply's fate
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("storedMessages");
        QTest::newRow("unknown id") << "unknown" << 2 << 0;
        // A question without an answer would go out again beside the next one.
        QTest::newRow("provider fails before any text: nothing is kept") << "fails" << 1 << 0;
        QTest::newRow("cut after some text: the question and what came are kept") << "drops" << 1 << 2;
    }

    void chatInAStoredConversationFailsSafely()
    {
        QFETCH(QString, conversation);
        QFETCH(int, exitCode);
        QFETCH(int, storedMessages);
        ProviderServer server;
        const Providers providers = storeTwoProviders(server);
        QList<QByteArray> partial = WireLines::openAI({"Hel", "lo"});
        // An event is a data line and the blank line that ends it, so four lines are two events.
        // The text that arrives is "Hel", and "lo" is lost.
        partial.resize(4); // the role chunk and the first delta, then the connection drops
        for (ProviderWire wire : Wire::allCases())
            server.setChatReply(wire,
                                conversation == QStringLiteral("drops")
                                    ? ServerReply::sse(partial).withDelay(100).thenDrop()
                                    : ServerReply::status(500, "down"));
        QUuid id;
        {
            // The block closes the store, so the new conversation is on disk before its bytes are
            // read for comparison and before the child opens the file.
            ConversationStore store(conversationsPath());
            id = store.newChat(providers.first().id).id; // the OpenAI-compatible one
        }
        const QByteArray before = TestHome::readFile(conversationsPath());

        const QString named = conversation == QStringLiteral("unknown") ? JsonRead::uuidString(QUuid::createUuid())
                                                                        : JsonRead::uuidString(id);
        const Run run = runCli({"chat", "--conversation", named, "--json", "Hello"});
        QCOMPARE(run.exitCode, exitCode);
        // A failed or cut turn must not be reported to a script as a normal end, whatever else the
        // JSON output holds.
        QVERIFY(!run.out.contains("\"end\":\"normal\""));
        const Conversation stored
            = ConversationStore(conversationsPath(), StoreAccess::readOnly).conversations().first();
        QCOMPARE(stored.messages.size(), storedMessages);
        // Comparing bytes is stricter than counting messages: it also rules out a rewritten file
        // or a changed update time.
        if (storedMessages == 0)
            QCOMPARE(TestHome::readFile(conversationsPath()), before);
        else
            QCOMPARE(stored.messages.first().content, QStringLiteral("Hello"));
        if (storedMessages == 2) {
            QCOMPARE(stored.messages.last().content, QStringLiteral("Hel"));
            QCOMPARE(stored.messages.last().ending, std::optional(ReplyEnding::interrupted));
        }
    }

    // The content is valid JSON of the wrong kind, which needs a check beyond parsing. The folder
    // has to be made first because init() removed it. Finding a single file afterwards shows that
    // the program put no copy beside it or moved it aside.
    void conversationsReportsAnUnreadableFileAndLeavesIt()
    {
        QDir().mkpath(QFileInfo(conversationsPath()).absolutePath());
        QFile file(conversationsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"not\":\"an array\"}");
        file.close();

        const Run run = runCli({QStringLiteral("conversations")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("not a JSON array"));
        QCOMPARE(QDir(QFileInfo(conversationsPath()).absolutePath()).entryList(QDir::Files),
                 QStringList {QStringLiteral("conversations.json")});
    }
};

// Starts the tests with a QCoreApplication, so no display is needed, while the event loop that the
// waits depend on is still there.
QTEST_GUILESS_MAIN(TestCliStores)
#include "tst_clistores.moc"
