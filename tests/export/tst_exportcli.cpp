/*
 * Starts the orvane-cli binary as a child process and judges it by exit code, both output streams
 * and the files it leaves behind. initTestCase fills a shared home with two providers and two
 * chats; tests that need other data build a second home and pass its environment to runCli. Such a
 * home has its own files but still talks to the same keyring unless the test changes the bus.
 * Slots run in the order they are declared, which matters because backupRoundTripIntoAnotherHome
 * empties the shared provider list.
 */
#include "export/configpayload.h"
#include "export/conversationexporter.h"
#include "filesizelimit.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// orvane-cli's export-markdown and backup commands as a user runs them: the real binary over the
// real stores of a temporary home and the real keyring.
namespace {

struct Run
{
    // Stays -1 until a process has finished, a value no expected exit code uses.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A home of its own for a child process: its own preferences and conversations file.
QProcessEnvironment homeEnvironment(const QString &home)
{
    // The directories are made up front, so a test can put a file there or look for one before any
    // command has run.
    QDir(home).mkpath(QStringLiteral("data"));
    QDir(home).mkpath(QStringLiteral("config"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // HOME alone would not do: XDG variables inherited from the session take precedence over it.
    // The bus address is inherited unchanged, so homes made here share one keyring.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return environment;
}

// Runs the command to its end and collects what it wrote. The environment applies to the child
// alone. inChild runs in the forked child just before the program is started, so a new session or
// a resource limit set there never touches the test process.
Run runCli(const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           const std::function<void()> &inChild = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    // Also false when the binary could not be started, so a wrong path ends the run here instead
    // of passing for an exit code.
    if (!process.waitForFinished(120000))
        qFatal("orvane-cli did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
// alike; tests that care about the difference ask QFile or QFileInfo as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// private file gives exactly 0600. A failed stat gives -1, which matches no mode.
int mode(const QString &path)
{
    // The keyword struct is needed because the function stat has the same name and would hide the
    // type.
    struct stat info
    { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Keyring jobs finish through the event loop, which the macro keeps running while it waits, for up
// to a minute. A store that goes out of scope earlier could leave keys unwritten or not yet read.
void waitForKeychain(ProviderStore &store)
{
    QTRY_COMPARE_WITH_TIMEOUT(store.pendingKeychainJobs(), 0, 60000);
}

} // namespace

class TestExportCli : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    Provider m_selected;
    Conversation m_chat;

    QString path(const QString &name) const { return m_home->path() + u'/' + name; }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so the tests below can count on m_home
        // being set.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs the keyring that scripts/test.sh starts");
        // The home comes first because both stores below are opened without a path.
        m_home = std::make_unique<TestHome>();
        ProviderStore providers;
        const Provider other {QUuid::createUuid(),   QStringLiteral("Other"),
                              ProviderWire::openAI,  QStringLiteral("http://127.0.0.1:9/v1"),
                              QStringLiteral("o-1"), {},
                              QStringLiteral("sk-o")};
        m_selected = {QUuid::createUuid(),        QStringLiteral("Picked"),
                      ProviderWire::anthropic,    QStringLiteral("http://127.0.0.1:9/v1"),
                      QStringLiteral("p-2"),      {QStringLiteral("p-2")},
                      QStringLiteral("sk-picked")};
        providers.add(other);
        providers.add(m_selected);
        // The chat below is made for the other provider while this one is selected. The
        // transcripts are expected to name "Picked" and "p-2", so the export goes by the selection
        // and not by the provider the chat was made with.
        providers.setSelectedID(m_selected.id);
        waitForKeychain(providers);

        ConversationStore conversations;
        m_chat = conversations.newChat(other.id);
        conversations.updateMessages(
            m_chat.id,
            {ChatMessage::make(ChatRole::user, QStringLiteral("Grüße?")),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("Hallo"), TokenUsage {2, 3, {}})});
        conversations.newChat(std::nullopt);
        // The copy taken from newChat has no messages yet, so it is read again from the store. The
        // second chat was put in front of it, which leaves this one at index 1.
        m_chat = conversations.conversations().at(1);
    }

    void exportMarkdownToStdout()
    {
        // The id goes in as lower case here and just as uuidString writes it in the next test, so
        // both spellings have to find the chat.
        const Run run = runCli({"export-markdown", JsonRead::uuidString(m_chat.id).toLower()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Compares whole outputs, so a stray line or an extra newline fails too, and the umlauts
        // in the chat prove that UTF-8 is written.
        QCOMPARE(run.out, ConversationExporter::markdown(m_chat, "Picked", "p-2").toUtf8());
    }

    void exportMarkdownToFile()
    {
        const QString file = path(QStringLiteral("chat.md"));
        const Run run = runCli({"export-markdown", JsonRead::uuidString(m_chat.id), "-o", file});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readAll(file), ConversationExporter::markdown(m_chat, "Picked", "p-2").toUtf8());
    }

    void exportMarkdownFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // Rows are built after initTestCase has run, so m_chat already carries its final id.
        const QString id = JsonRead::uuidString(m_chat.id);
        // Exit code 1 stands for a well-formed command that failed, 2 for a command line that
        // makes no sense.
        QTest::newRow("unknown id") << QStringList {"export-markdown", JsonRead::uuidString(QUuid::createUuid())} << 1
                                    << "No conversation with the id ";
        QTest::newRow("unwritable file") << QStringList {"export-markdown", id, "-o", path("missing/chat.md")} << 1
                                         << "Export failed: ";
        QTest::newRow("no id") << QStringList {"export-markdown"} << 2
                               << "orvane-cli export-markdown: no conversation id";
        QTest::newRow("not an id") << QStringList {"export-markdown", "chat"} << 2
                                   << "orvane-cli export-markdown: 'chat' is not a conversation id";
        QTest::newRow("two ids") << QStringList {"export-markdown", id, id} << 2
                                 << "orvane-cli export-markdown: unexpected argument";
    }

    void exportMarkdownFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Only the start is compared, because an id or further detail may follow it.
        QVERIFY2(QString::fromUtf8(run.err).startsWith(error), run.err.constData());
        QCOMPARE(run.out, QByteArray());
    }

    void exportMarkdownLeavesAnUnreadableFileAlone()
    {
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        const QString file = other.filePath(QStringLiteral("data/Orvane/conversations.json"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The closing bracket is missing, so the file is cut-off JSON and not merely a list with a
        // bad entry.
        broken.write("[{\"id\": 1}");
        broken.close();

        const Run run = runCli({"export-markdown", JsonRead::uuidString(m_chat.id)}, elsewhere);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("The conversations file " + file.toUtf8() + " not JSON"), run.err.constData());
        QCOMPARE(readAll(file), QByteArray("[{\"id\": 1}"));
        // One name in the listing means that no visible copy or lock file was put beside the
        // broken history either: a mere export has no business writing there.
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList {"conversations.json"});
    }

    // Whatever came from outside reaches the terminal without its control characters; -o FILE
    // keeps the transcript exactly.
    void exportMarkdownToStdoutNeutralisesEscapes()
    {
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        // Holds ESC and BEL sequences and U+009B, the single-character form of ESC followed by a
        // bracket. The tab near the end is a control character as well, but one that has to
        // survive.
        const QString hostile = QStringLiteral("\x1b[2Jclear \x1b]0;title\x07 \x1b]52;c;ZXZpbA==\x07 ") + QChar(0x9b)
            + QStringLiteral("1m\tend");
        Conversation chat = Conversation::make(std::nullopt);
        chat.title = QStringLiteral("t");
        chat.messages = {ChatMessage::make(ChatRole::user, hostile)};
        // The history is a plain JSON array of conversations, so the test can write it without a
        // store. The text thereby reaches the command exactly as given.
        QVERIFY(TestHome::writeFile(other.filePath(QStringLiteral("data/Orvane/conversations.json")),
                                    QJsonDocument(QJsonArray {chat.toJson()}).toJson()));
        const QString id = JsonRead::uuidString(chat.id);

        const Run run = runCli({"export-markdown", id}, elsewhere);
        QCOMPARE(run.exitCode, 0);
        for (const char control : {'\x1b', '\x07'})
            QVERIFY2(!run.out.contains(control), run.out.constData());
        // U+009B takes two bytes in UTF-8, c2 9b, so it is searched for as a pair; a lone 9b could
        // be part of some other character.
        QVERIFY(!run.out.contains("\xc2\x9b"));
        // Each control character turns into one U+FFFD, ef bf bd in UTF-8, while the printable
        // rest of the sequence stays readable. The literal is split before "1m" because a hex
        // escape takes in every hex digit after it, and the 1 would be read as part of bd.
        QVERIFY2(run.out.contains(
                     "\xef\xbf\xbd[2Jclear \xef\xbf\xbd]0;title\xef\xbf\xbd \xef\xbf\xbd]52;c;ZXZpbA==\xef\xbf\xbd "
                     "\xef\xbf\xbd"
                     "1m\tend"),
                 run.out.constData());

        const QString file = other.filePath(QStringLiteral("chat.md"));
        QCOMPARE(runCli({"export-markdown", id, "-o", file}, elsewhere).exitCode, 0);
        QVERIFY(readAll(file).contains(hostile.toUtf8()));
    }

    // Keys that cannot be read are not silently left out of the backup.
    void backupWithoutAKeyringWritesNothing()
    {
        const QString file = path(QStringLiteral("no-keyring.json"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points at a socket that does not exist in the home, so no connection to the keyring can
        // be made. The providers themselves are still listed in the preferences.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path("no-bus"));
        const Run run = runCli({"backup", "export", file}, environment);
        QCOMPARE(run.exitCode, 1);
        // Stops before the name, as either of the two providers may be the first whose key fails.
        QVERIFY2(run.err.startsWith("Export failed: the API key of "), run.err.constData());
        QVERIFY(!QFile::exists(file));
    }

    void backupRoundTripIntoAnotherHome()
    {
        const QString file = path(QStringLiteral("orvane-config.json"));
        const Run exported = runCli({"backup", "export", file});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out, QByteArray("Config exported.\n"));
        // The file holds API keys in the clear, so nobody but its owner may read it.
        QCOMPARE(mode(file), 0600);
        const QByteArray backup = readAll(file);
        QVERIFY(backup.contains("\"apiKey\": \"sk-picked\""));

        // The keys must come from the file, not from the entries this home left in the keyring.
        {
            // A store of the test's own clears the shared home. The first wait lets the keys
            // finish loading, the second lets the deletions reach the keyring before the import
            // starts.
            ProviderStore providers;
            waitForKeychain(providers);
            // Iterates over a list of its own, since remove changes the store's list during the
            // loop. From here on the shared home has no providers; a later test that needs one
            // takes m_selected from memory.
            for (const Provider &p : Providers(providers.providers()))
                providers.remove(p.id);
            waitForKeychain(providers);
        }
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        const Run imported = runCli({"backup", "import", file}, elsewhere);
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out, QByteArray("Config imported.\n"));
        QCOMPARE(imported.err, QByteArray());

        // Exporting the other home again gives the same file.
        const QString again = other.filePath(QStringLiteral("again.json"));
        QCOMPARE(runCli({"backup", "export", again}, elsewhere).exitCode, 0);
        // Equal bytes mean that ids, order, selection and keys came through the import as the
        // format writes them, with nothing added on the way.
        QCOMPARE(readAll(again), backup);

        // A bad file changes nothing there.
        const QString bad = other.filePath(QStringLiteral("bad.json"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        // The missing version makes the file invalid, and the emptied provider list makes a
        // partial import visible: had it been applied before the check, the export below would
        // have lost both providers.
        QJsonObject broken = QJsonDocument::fromJson(backup).object();
        broken.remove(QStringLiteral("version"));
        broken[QStringLiteral("providers")] = QJsonArray();
        badFile.write(QJsonDocument(broken).toJson());
        badFile.close();
        const Run rejected = runCli({"backup", "import", bad}, elsewhere);
        QCOMPARE(rejected.exitCode, 1);
        QCOMPARE(rejected.out, QByteArray());
        QCOMPARE(rejected.err, QByteArray("Import failed: version: missing\n"));
        QCOMPARE(runCli({"backup", "export", again}, elsewhere).exitCode, 0);
        QCOMPARE(readAll(again), backup);
    }

    void protectedBackupRoundTrip()
    {
        // A home of its own, filled from a plain backup, so the keys are its own.
        QTemporaryDir source;
        QProcessEnvironment from = homeEnvironment(source.path());
        const Provider provider {QUuid::createUuid(),
                                 QStringLiteral("Sealed"),
                                 ProviderWire::openAI,
                                 QStringLiteral("http://127.0.0.1:9/v1"),
                                 QStringLiteral("s-1"),
                                 {},
                                 QStringLiteral("sk-sealed-key")};
        const QString plain = source.filePath(QStringLiteral("plain.json"));
        QVERIFY(TestHome::writeFile(plain, ConfigPayload {1, {provider}, {}}.toJson()));
        // The import also stores the key in the keyring under a fresh provider id, so it cannot be
        // mixed up with an entry of another test.
        QCOMPARE(runCli({"backup", "import", plain}, from).exitCode, 0);

        const QString file = source.filePath(QStringLiteral("sealed.json"));
        // No passphrase in the environment and no terminal to ask: nothing is written.
        const auto noTerminal = [] { setsid(); };
        const Run unasked = runCli({"backup", "export", "--encrypt", file}, from, noTerminal);
        QCOMPARE(unasked.exitCode, 1);
        QVERIFY2(unasked.err.startsWith("Export failed: there is no terminal to ask for the passphrase; set "
                                        "ORVANE_BACKUP_PASSPHRASE."),
                 unasked.err.constData());
        QVERIFY(!QFileInfo::exists(file));

        from.insert(QStringLiteral("ORVANE_BACKUP_PASSPHRASE"), QStringLiteral("open sesame"));
        const Run exported = runCli({"backup", "export", "--encrypt", file}, from, noTerminal);
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out, QByteArray("Config exported.\n"));
        QCOMPARE(mode(file), 0600);
        const QByteArray sealed = readAll(file);
        // Searches the first line only, the part that is readable without the passphrase.
        QVERIFY(sealed.left(sealed.indexOf('\n')).contains("\"format\":\"orvane-encrypted-backup\""));
        QVERIFY(!sealed.contains("sk-sealed-key"));

        QTemporaryDir target;
        QProcessEnvironment to = homeEnvironment(target.path());
        // One letter short of the right passphrase. The import gets no flag for the protected
        // form; it has to tell that from the file.
        to.insert(QStringLiteral("ORVANE_BACKUP_PASSPHRASE"), QStringLiteral("open sesam"));
        const Run wrong = runCli({"backup", "import", file}, to, noTerminal);
        QCOMPARE(wrong.exitCode, 1);
        QCOMPARE(wrong.err,
                 QByteArray("Import failed: the passphrase is wrong, or the file was changed or damaged.\n"));
        // The preferences file may have been created by the failed run, but the provider must not
        // be in it.
        QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("config/Orvane/Orvane.conf")))
                || !readAll(target.filePath(QStringLiteral("config/Orvane/Orvane.conf"))).contains("Sealed"));

        to.insert(QStringLiteral("ORVANE_BACKUP_PASSPHRASE"), QStringLiteral("open sesame"));
        const Run imported = runCli({"backup", "import", file}, to, noTerminal);
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out, QByteArray("Config imported.\n"));
        // The passphrase is still set in this environment, yet without --encrypt the export is
        // plain. That is why the key can be searched for as text.
        const QString check = target.filePath(QStringLiteral("check.json"));
        QCOMPARE(runCli({"backup", "export", check}, to).exitCode, 0);
        QVERIFY(readAll(check).contains("\"apiKey\": \"sk-sealed-key\""));
    }

    // A locked keyring answers "not found"; the export must not take that for "no key". Its own
    // bus and keyring, since locking the shared one would disturb the tests running beside.
    void backupWithALockedKeyringWritesNothing()
    {
        QTemporaryDir other;
        QProcessEnvironment environment = homeEnvironment(other.path());
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("runtime")));
        // A runtime directory is expected to be open to its owner alone, so group and others get
        // nothing.
        QVERIFY(QFile::setPermissions(other.filePath(QStringLiteral("runtime")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other.filePath(QStringLiteral("runtime")));
        const QString backup = other.filePath(QStringLiteral("in.json"));
        const ConfigPayload payload {1, {m_selected}, {}};
        QVERIFY(TestHome::writeFile(backup, payload.toJson()));
        const QString out = other.filePath(QStringLiteral("out.json"));

        QProcess session;
        session.setProcessEnvironment(environment);
        // dbus-run-session starts a bus for this one command and ends it afterwards, so the daemon
        // and the lock stay in here. The script unlocks a new keyring, imports the backup, locks
        // the login collection and exports. The arguments after the script become $0, $1 and $2:
        // the binary, the backup and the output file. Each && stops the chain at the first step
        // that fails, and --print-reply makes dbus-send wait until the lock was answered.
        session.start(QStringLiteral("dbus-run-session"),
                      {"--", "sh", "-c",
                       "printf %s pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null"
                       " && \"$0\" backup import \"$1\" >/dev/null"
                       " && dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets"
                       " org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login"
                       " >/dev/null"
                       " && \"$0\" backup export \"$2\"",
                       QStringLiteral(ORVANE_CLI_PATH), backup, out});
        QVERIFY(session.waitForFinished(120000));
        const QByteArray err = session.readAllStandardError();
        QCOMPARE(session.exitCode(), 1);
        // Searches anywhere in the text, because the bus and the keyring daemon share this stream.
        // The message also proves that the export itself failed: an earlier step that broke the
        // chain would not print it.
        QVERIFY2(
            err.contains("Export failed: the API key of \"Picked\" could not be read from the keyring: it is locked."),
            err.constData());
        // The earlier steps send their output to /dev/null, so whatever stands here would come
        // from the export.
        QCOMPARE(session.readAllStandardOutput(), QByteArray());
        QVERIFY(!QFile::exists(out));
    }

    void backupOfAnUnreadableHistoryWritesNothing()
    {
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        const QString history = other.filePath(QStringLiteral("data/Orvane/conversations.json"));
        // The same cut-off JSON as in the transcript test. A backup without the history would look
        // complete, so the export has to fail instead of leaving it out.
        QVERIFY(TestHome::writeFile(history, "[{\"id\": 1}"));
        const QString out = other.filePath(QStringLiteral("out.json"));

        const Run run = runCli({"backup", "export", out}, elsewhere);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("Export failed: the conversation history could not be read (" + history.toUtf8()
                                    + " not JSON"),
                 run.err.constData());
        QVERIFY(!QFile::exists(out));
        QCOMPARE(readAll(history), QByteArray("[{\"id\": 1}"));
    }

    void backupImportOnAFullDiskFailsAndChangesNothing()
    {
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        const QString history = other.filePath(QStringLiteral("data/Orvane/conversations.json"));
        Conversation kept = Conversation::make(std::nullopt);
        kept.title = QStringLiteral("kept");
        QVERIFY(TestHome::writeFile(history, QJsonDocument(QJsonArray {kept.toJson()}).toJson(QJsonDocument::Compact)));
        Conversation big = Conversation::make(std::nullopt);
        // 20000 characters cannot fit below the 8192-byte limit set further down, while the
        // history with just the "kept" chat does.
        big.messages = {ChatMessage::make(ChatRole::user, QString(20000, u'x'))};
        const QString backup = other.filePath(QStringLiteral("in.json"));
        QVERIFY(TestHome::writeFile(backup, ConfigPayload {1, {}, {big}}.toJson()));
        const QByteArray before = readAll(history);

        // Room for the preferences and the backup to be read, not for the grown history.
        const Run run = runCli({"backup", "import", backup}, elsewhere, [] { FileSizeLimit::applyForGood(8192); });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(
            run.err.startsWith("Import failed: the conversations could not be saved to " + history.toUtf8() + ": "),
            run.err.constData());
        QCOMPARE(readAll(history), before);
        // No temporary file left; the writers' lock is all that may stand beside the history.
        QStringList beside = QDir(QFileInfo(history).absolutePath()).entryList(QDir::Files);
        // removeOne does nothing when the name is absent, so the lock is allowed without being
        // required.
        beside.removeOne(QStringLiteral("conversations.json.lock"));
        QCOMPARE(beside, QStringList {"conversations.json"});
    }

    // Two imports at once, and an import beside an open store that keeps changing: each writer
    // merges with what the other wrote, so every conversation added anywhere is in the file.
    void writersAtOnceLoseNothing()
    {
        QTemporaryDir other;
        const QProcessEnvironment elsewhere = homeEnvironment(other.path());
        const QString history = other.filePath(QStringLiteral("data/Orvane/conversations.json"));
        const auto titled = [](const QString &title, double at) {
            Conversation conversation = Conversation::make(std::nullopt, Timestamp {at});
            conversation.title = title;
            return conversation;
        };
        QVERIFY(TestHome::writeFile(history, QJsonDocument(QJsonArray {titled("kept", 1).toJson()}).toJson()));
        QStringList backups;
        // Ends up with nine titles: "kept", three from each of the two backups, and the "own" and
        // "late" chats of the open store.
        QStringList expected {QStringLiteral("kept")};
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
            Conversations batch;
            for (int i = 0; i < 3; ++i) {
                batch.append(titled(name + QString::number(i), 10 + i));
                expected.append(batch.last().title);
            }
            backups.append(other.filePath(name + QStringLiteral(".json")));
            QVERIFY(TestHome::writeFile(backups.last(), ConfigPayload {1, {}, batch}.toJson()));
        }
        const auto titlesIn = [](const Conversations &conversations) {
            QStringList titles;
            for (const Conversation &conversation : conversations)
                titles.append(conversation.title);
            // Sorted because the order in the file depends on who wrote last; the test is about
            // completeness alone.
            titles.sort();
            return titles;
        };

        // Opened before the imports start, so it has read only "kept" and must learn of the other
        // chats while it runs. It gets the path directly because the changed environment applies
        // to child processes only.
        ConversationStore window(history);
        const Conversation own = window.newChat(std::nullopt);
        // QProcess can be neither copied nor moved, hence the pointers. start returns without
        // waiting, so the second import begins while the first may still be running.
        std::vector<std::unique_ptr<QProcess>> imports;
        for (const QString &backup : backups) {
            imports.push_back(std::make_unique<QProcess>());
            imports.back()->setProcessEnvironment(elsewhere);
            imports.back()->start(QStringLiteral(ORVANE_CLI_PATH), {"backup", "import", backup});
        }
        window.rename(own.id, QStringLiteral("own"));
        // Writes while the imports may be at work. Which of them comes first is left to chance,
        // and the outcome must not depend on it.
        window.flush();
        for (const auto &import : imports) {
            QVERIFY(import->waitForFinished(120000));
            QCOMPARE(import->readAllStandardError(), QByteArray());
            QCOMPARE(import->readAllStandardOutput(), QByteArray("Config imported.\n"));
            QCOMPARE(import->exitCode(), 0);
        }
        // By now both imports are on disk. Were the store to write back only what it had in
        // memory, this flush would drop their six chats.
        const Conversation late = window.newChat(std::nullopt);
        window.rename(late.id, QStringLiteral("late"));
        window.flush();

        expected << QStringLiteral("own") << QStringLiteral("late");
        expected.sort();
        // Reads the file through a second, read-only store, so the result comes from disk. The
        // next line asks the same of the open store, which has to have taken in the imported chats
        // too.
        QCOMPARE(titlesIn(ConversationStore(history, StoreAccess::readOnly).conversations()), expected);
        QCOMPARE(titlesIn(window.conversations()), expected);
    }

    void backupUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no action") << QStringList {"backup"};
        QTest::newRow("no file") << QStringList {"backup", "export"};
        // A file name is given here, so the action is the only thing wrong.
        QTest::newRow("unknown action") << QStringList {"backup", "restore", "x.json"};
    }

    void backupUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = runCli(arguments);
        // 2 is the code for wrong usage, as with export-markdown, and differs from the 1 of a
        // backup that was tried and failed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("orvane-cli backup: "), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_exportcli.moc"
