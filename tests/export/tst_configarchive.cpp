/*
 * Exports and imports configurations through real provider and conversation stores, a keyring and
 * files under a test home; only the file dialogs are faked. Each test starts with empty stores,
 * fills them, runs an export or import and compares the result, often once more after reopening
 * the stores from what they saved. Keys reach the keyring asynchronously, so the helpers wait for
 * pending jobs before a test goes on. Where an operation must change nothing, a snapshot of the
 * stores and their saved data is compared before and after. Without a session bus the whole suite
 * is skipped.
 */
#include "apikeycases.h"
#include "attachments/attachmentstore.h"
#include "export/backupcontroller.h"
#include "export/configarchive.h"
#include "fakefilechooser.h"
#include "filesizelimit.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

using Kind = ConfigArchive::Outcome::Kind;

// A file that cannot be opened reads as empty, so a snapshot can be taken before any history has
// been written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The data is flushed when the file object goes out of scope, so it
// can be read back as soon as this returns.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Returns the permission bits with the set-id and sticky bits, or -1 when the file cannot be
// examined, which equals no real mode.
int mode(const QString &path)
{
    struct stat info
    { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Every call makes a new id, so two calls with the same name give two different providers. A test
// that wants an import to replace a provider must change a copy of the first one.
Provider provider(const QString &name, const QString &key)
{
    return {QUuid::createUuid(),
            name,
            ProviderWire::openAI,
            QStringLiteral("http://127.0.0.1:9/v1"),
            name.toLower() + QStringLiteral("-model"),
            {QStringLiteral("m1"), QStringLiteral("m2")},
            key};
}

// The time passed to make lies 100 before updatedAt: 5000 gives 4900. Setting updatedAt by hand
// keeps the tests independent of the clock. The reply carries token usage, so that is compared on
// a round trip too.
Conversation conversation(const QString &title, double updatedAt, std::optional<QUuid> providerID = {})
{
    Conversation c = Conversation::make(providerID, Timestamp {updatedAt - 100});
    c.title = title;
    c.updatedAt = Timestamp {updatedAt};
    c.messages = {ChatMessage::make(ChatRole::user, title + QStringLiteral("?")),
                  ChatMessage::make(ChatRole::assistant, QStringLiteral("reply"), TokenUsage {3, 4, 7})};
    return c;
}

// The state an import must leave alone when it fails.
struct Snapshot
{
    Providers providers;
    Conversations conversations;
    std::optional<QUuid> selectedProvider;
    std::optional<QUuid> selectedConversation;
    // Kept as raw bytes, so a rewrite of the file shows up even when the records read from it
    // would be equal.
    QByteArray conversationsFile;
    QVariant providersPreference;
    // Compares every member, so a field added here becomes part of all the "changes nothing"
    // checks, and snapshot() must fill it in the same position.
    bool operator==(const Snapshot &) const = default;
};

} // namespace

class TestConfigArchive : public QObject
{
    Q_OBJECT

private:
    // Declared before the stores, so it is destroyed after them and their paths stay valid as long
    // as they live.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ProviderStore> m_providers;
    std::unique_ptr<ConversationStore> m_conversations;
    FakeFileChooser m_dialogs;

    QString path(const QString &name) const { return m_home->path() + u'/' + name; }

    // Runs the event loop while waiting, which lets the keyring's answers arrive. Call it after
    // anything that adds, removes or loads providers, before reading keys or destroying the store.
    static void waitForKeychain(ProviderStore &store)
    {
        QTRY_COMPARE_WITH_TIMEOUT(store.pendingKeychainJobs(), 0, 60000);
    }

    // Stores over an empty configuration. Keys of earlier tests stay in the keyring under ids
    // that no later test uses.
    void startEmpty()
    {
        // The stores go first, so that none is left to write its records back into the settings or
        // the history file being cleared.
        m_providers.reset();
        m_conversations.reset();
        QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        settings.clear();
        // Writes the cleared settings out now, before reopen() builds stores that read them.
        settings.sync();
        QFile::remove(ConversationStore::defaultFilePath());
        QDir(AttachmentStore::besideHistory(ConversationStore::defaultFilePath()).folder()).removeRecursively();
        reopen();
    }

    // New stores over what the old ones saved, keys read back from the keyring.
    void reopen()
    {
        // The old stores are destroyed before the new ones are made, so two never work on the same
        // files. A test calls this to show that a result was saved and is not only held in memory.
        m_providers.reset();
        m_conversations.reset();
        m_providers = std::make_unique<ProviderStore>();
        m_conversations = std::make_unique<ConversationStore>();
        waitForKeychain(*m_providers);
    }

    // Returns only when the conversations are on disk and the keys are in the keyring, so a test
    // may reopen, export or damage files straight away.
    void fill(const Providers &providers, const Conversations &conversations)
    {
        for (const Provider &p : providers)
            m_providers->add(p);
        m_conversations->merge(conversations);
        m_conversations->flush();
        waitForKeychain(*m_providers);
    }

    // What the stores hold and the files hold once the store's saves are written.
    Snapshot snapshot() const
    {
        // Without the flush, the bytes read below would depend on whether a pending save had
        // already run.
        m_conversations->flush();
        // The values are matched to the members of Snapshot by position, so the order here must
        // follow the struct.
        return {m_providers->providers(),
                m_conversations->conversations(),
                m_providers->selectedID(),
                m_conversations->selectedID(),
                readAll(ConversationStore::defaultFilePath()),
                QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).value(QStringLiteral("providers.v1"))};
    }

    // The outcome starts as a failure, "not called", so a callback that never runs cannot pass for
    // success. The callback writes to a local variable, so it has to run before exportConfig
    // returns, which holds because the fake chooser answers at once.
    ConfigArchive::Outcome exportTo(const QString &file)
    {
        m_dialogs.answer = file;
        ConfigArchive::Outcome outcome {Kind::failed, QStringLiteral("not called")};
        ConfigArchive::exportConfig(m_dialogs, *m_providers, *m_conversations,
                                    [&](const ConfigArchive::Outcome &o) { outcome = o; });
        return outcome;
    }

    // Works like exportTo, but then waits for the keyring, since an import may store new keys. A
    // test can compare or reopen the providers right after it.
    ConfigArchive::Outcome importFrom(const QString &file)
    {
        m_dialogs.answer = file;
        ConfigArchive::Outcome outcome {Kind::failed, QStringLiteral("not called")};
        ConfigArchive::importConfig(m_dialogs, *m_providers, *m_conversations,
                                    [&](const ConfigArchive::Outcome &o) { outcome = o; });
        waitForKeychain(*m_providers);
        return outcome;
    }

    // A valid backup, changed by `change` before it is written.
    QString backupFile(const std::function<void(QJsonObject &)> &change = {})
    {
        // Built by the same code that writes real backups and only then edited, so a test breaks
        // exactly what it names. Each call makes new ids and overwrites backup.json; to import the
        // same records twice, keep the path and do not call this again.
        const ConfigArchive::Payload payload {1,
                                              {provider(QStringLiteral("Filed"), QStringLiteral("sk-filed"))},
                                              {conversation(QStringLiteral("Filed chat"), 5000)}};
        QJsonObject object = QJsonDocument::fromJson(payload.toJson()).object();
        if (change)
            change(object);
        const QString file = path(QStringLiteral("backup.json"));
        writeAll(file, QJsonDocument(object).toJson());
        return file;
    }

private slots:
    void initTestCase()
    {
        // A skip in this function skips every test of the class. The stores are still null then,
        // which the resets in cleanupTestCase allow for.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs the keyring that scripts/test.sh starts");
        m_home = std::make_unique<TestHome>();
    }

    // Runs before every test and before every row of a data-driven one, so no row sees the records
    // of the one before.
    void init()
    {
        m_dialogs.reset();
        startEmpty();
    }

    void cleanupTestCase()
    {
        m_providers.reset();
        m_conversations.reset();
    }

    void dialogTexts()
    {
        const FileChooser::Request save = ConfigArchive::exportRequest();
        QCOMPARE(save.title, "Export Config");
        // The wording for an export without a passphrase; an export with one shows a different
        // message, checked with the protected backup below.
        QCOMPARE(save.message, QStringLiteral("Includes API keys in plain text \u2014 keep this file safe."));
        QCOMPARE(save.proposedName, "orvane-config.json");
        QCOMPARE(save.type.suffix, "json");
        const FileChooser::Request open = ConfigArchive::importRequest();
        QCOMPARE(open.title, "Import Config");
        QCOMPARE(open.type.suffix, "json");
    }

    void roundTripIntoAnEmptyConfiguration()
    {
        const Provider first = provider(QStringLiteral("First"), QStringLiteral("sk-first"));
        const Provider keyless = provider(QStringLiteral("Keyless"), QString());
        // The key ends in a letter outside ASCII, so it must keep its encoding through both the
        // keyring and the JSON file.
        const Provider third = provider(QStringLiteral("Third"), QStringLiteral("sk-third \u00E9"));
        // Every optional key a provider or a reply may carry goes along, proxy credentials included.
        Provider local = provider(QStringLiteral("Local"), QString());
        local.noKey = true;
        local.headers = {{QStringLiteral("X-Title"), QStringLiteral("Orvane")}};
        local.proxy = QStringLiteral("http://me:pw@127.0.0.1:3128");
        local.prices = {{QStringLiteral("local-model"), {0.5, 1.5}}};
        // Its provider id belongs to none of the providers. The conversation must come back with
        // that id all the same.
        Conversation mid = conversation(QStringLiteral("Mid"), 2000, QUuid::createUuid());
        mid.messages.last().model = QStringLiteral("local-model");
        fill({first, keyless, third, local},
             {conversation(QStringLiteral("Old"), 1000, third.id), conversation(QStringLiteral("New"), 3000), mid});
        // Moves both selections off the first entries. After the import the first ones are
        // selected, which shows that the file does not carry the selection.
        m_providers->setSelectedID(third.id);
        m_conversations->setSelectedID(m_conversations->conversations().last().id);
        const Providers providers = m_providers->providers();
        const Conversations conversations = m_conversations->conversations();
        QCOMPARE(providers.at(2).apiKey, third.apiKey);

        const QString file = path(QStringLiteral("orvane-config.json"));
        QCOMPARE(exportTo(file).kind, Kind::done);

        // Empty the configuration, keyring entries included.
        for (const Provider &p : providers)
            m_providers->remove(p.id);
        // The deletions must finish before startEmpty destroys the store that asked for them.
        // Otherwise keys left in the keyring could make the import look right even if the file had
        // lost them.
        waitForKeychain(*m_providers);
        startEmpty();
        QVERIFY(m_providers->providers().isEmpty());
        QVERIFY(m_conversations->conversations().isEmpty());

        const auto outcome = importFrom(file);
        QCOMPARE(outcome.kind, Kind::done);
        QCOMPARE(outcome.failure, QString());
        QCOMPARE(m_providers->providers(), providers);
        QCOMPARE(m_conversations->conversations(), conversations);
        QCOMPARE(m_providers->selectedID(), first.id);
        QCOMPARE(m_conversations->selectedID(), conversations.first().id);

        reopen();
        QCOMPARE(m_providers->providers(), providers);
        QCOMPARE(m_conversations->conversations(), conversations);
        // The comparison above shows that the proxy was restored with its user and password, so
        // they are kept somewhere other than in the plain text of the preferences file.
        QVERIFY(!readAll(QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).fileName()).contains("me:pw"));
    }

    // The files the messages refer to travel in the backup and are back in the folder before the
    // conversations; a file already gone from the folder is left out and stays missing.
    void attachmentsTravelWithTheBackup()
    {
        const AttachmentStore files = AttachmentStore::besideHistory(ConversationStore::defaultFilePath());
        const QByteArray bytes("picture bytes");
        const QString digest = AttachmentStore::digestOf(bytes);
        QCOMPARE(files.put(digest, bytes), std::nullopt);
        Conversation chat = conversation(QStringLiteral("With files"), 4000);
        // Only the first attachment has a stored file. The second names a digest that was never
        // put into the store, standing for a file that is gone.
        chat.messages.first().attachments = {{QUuid::createUuid(), "p.png", "image/png", digest, bytes.size()},
                                             {QUuid::createUuid(), "gone.txt", "text/plain", QString(64, u'e'), 9}};
        fill({}, {chat});
        const QString file = path(QStringLiteral("with-files.json"));
        QCOMPARE(exportTo(file).kind, Kind::done);
        // The backup maps each digest to the file's bytes in Base64. One entry is expected, since
        // the second digest has no bytes to write.
        QCOMPARE(QJsonDocument::fromJson(readAll(file)).object().value("attachments").toObject(),
                 (QJsonObject {{digest, QString::fromLatin1(bytes.toBase64())}}));

        startEmpty();
        // Proves the folder was emptied, so the bytes read after the import can only come from the
        // backup.
        QVERIFY(!files.contains(digest));
        QCOMPARE(importFrom(file).kind, Kind::done);
        QCOMPARE(files.read(digest), bytes);
        // The conversation still lists both attachments, including the one without a file.
        QCOMPARE(m_conversations->conversations(), Conversations {chat});
        QVERIFY(!files.contains(QString(64, u'e')));
    }

    // A provider that takes no key is complete without one: neither export nor the bar's note
    // asks for its key, even with the keyring locked.
    void aProviderWithoutKeyNeedsNone()
    {
        Provider local = provider(QStringLiteral("Local"), QString());
        local.noKey = true;
        fill({local}, {});
        QCOMPARE(ConfigArchive::unknownKeys(*m_providers, true), std::nullopt);
        QVERIFY(!ConfigArchive::anyKeyNotSet(*m_providers));
        // The role says whether the provider is ready as far as keys go: it is true here although
        // the key is empty.
        QVERIFY(m_providers->model()->index(0, 0).data(ProviderListModel::HasKeyRole).toBool());
    }

    void protectedBackupAsksForItsPassphrase()
    {
        const Provider filed = provider(QStringLiteral("Filed"), QStringLiteral("sk-secret-key"));
        fill({filed}, {conversation(QStringLiteral("Filed chat"), 5000)});
        const Providers providers = m_providers->providers();
        const Conversations conversations = m_conversations->conversations();
        const QString file = path(QStringLiteral("protected.json"));
        m_dialogs.answer = file;
        ConfigArchive::Outcome outcome;
        // Called directly because exportTo passes no passphrase. The dialogs and stores are the
        // same ones.
        ConfigArchive::exportConfig(
            m_dialogs, *m_providers, *m_conversations, [&](const ConfigArchive::Outcome &o) { outcome = o; }, false,
            QStringLiteral("correct horse"));
        QCOMPARE(outcome.kind, Kind::done);
        QCOMPARE(m_dialogs.saveRequests.constLast().message,
                 QStringLiteral("Protected with your passphrase \u2014 without it the file cannot be read."));
        const QByteArray written = readAll(file);
        // Neither the key nor a conversation title may be readable in the file, so the whole
        // content is protected and not just the keys.
        QVERIFY(!written.contains("sk-secret-key"));
        QVERIFY(!written.contains("Filed chat"));

        m_providers->remove(filed.id);
        waitForKeychain(*m_providers);
        startEmpty();
        const Snapshot empty = snapshot();
        // Told apart by its content: the dialog's answer alone, without a passphrase, changes nothing.
        outcome = importFrom(file);
        QCOMPARE(outcome.kind, Kind::needsPassphrase);
        // The outcome hands back the chosen path, so the second step can read the file with a
        // passphrase without asking the user to choose it again.
        QCOMPARE(outcome.path, file);
        QCOMPARE(snapshot(), empty);

        outcome = ConfigArchive::readAndMerge(file, *m_providers, *m_conversations, QStringLiteral("wrong horse"));
        QCOMPARE(outcome.kind, Kind::failed);
        // A wrong passphrase and a damaged file give the same message; the reader does not tell
        // them apart.
        QCOMPARE(outcome.failure,
                 QStringLiteral("Import failed: the passphrase is wrong, or the file was changed or damaged."));
        QCOMPARE(snapshot(), empty);

        outcome = ConfigArchive::readAndMerge(file, *m_providers, *m_conversations, QStringLiteral("correct horse"));
        // readAndMerge is called without importFrom here, so the wait for the keyring has to be
        // made by hand.
        waitForKeychain(*m_providers);
        QCOMPARE(outcome.kind, Kind::done);
        QCOMPARE(m_providers->providers(), providers);
        QCOMPARE(m_conversations->conversations(), conversations);
    }

    void importKeepsASnapshotOfTheHistoryFirst()
    {
        fill({}, {conversation("Before the backup", 9000)});
        // Starts with no snapshots, so the one counted further down can only come from the import.
        const HistorySnapshots snapshots(ConversationStore::defaultFilePath());
        for (const auto &entry : snapshots.list())
            QVERIFY(QFile::remove(entry.path));
        // A file that does not decode changes nothing, the snapshot folder included.
        QCOMPARE(importFrom(backupFile([](QJsonObject &o) { o.remove(QStringLiteral("version")); })).kind,
                 Kind::failed);
        QVERIFY(snapshots.list().isEmpty());

        QCOMPARE(importFrom(backupFile()).kind, Kind::done);
        const QList<HistorySnapshots::Entry> taken = snapshots.list();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().kind, HistorySnapshots::Kind::beforeImport);
        // The snapshot holds one conversation while the store now has two, so it was taken before
        // the merge.
        QCOMPARE(HistorySnapshots::conversationCount(taken.first().path), 1);
        QCOMPARE(m_conversations->conversations().size(), 2);
    }

    void importingTwiceChangesNothing()
    {
        // One file is used for both imports, because its ids must be the same. The first adds a
        // provider to the local one, making two; the second finds every id already there.
        const QString file = backupFile();
        fill({provider(QStringLiteral("Local"), QStringLiteral("sk-local"))}, {conversation("Local chat", 9000)});
        QCOMPARE(importFrom(file).kind, Kind::done);
        const Snapshot once = snapshot();
        QCOMPARE(once.providers.size(), 2);
        QCOMPARE(importFrom(file).kind, Kind::done);
        QCOMPARE(snapshot(), once);
        reopen();
        QCOMPARE(m_providers->providers(), once.providers);
    }

    void importReplacesByIdAndDeletesNothing()
    {
        const Provider kept = provider(QStringLiteral("Kept"), QStringLiteral("sk-kept"));
        Provider replaced = provider(QStringLiteral("Old name"), QStringLiteral("sk-old"));
        const Conversation newer = conversation(QStringLiteral("Stored newer"), 8000);
        fill({replaced, kept}, {newer});

        // The copy keeps the id of the stored provider, so the import must replace that entry
        // instead of adding one.
        replaced.name = QStringLiteral("New name");
        replaced.apiKey = QStringLiteral("sk-new");
        Conversation older = newer;
        older.title = QStringLiteral("Filed older");
        // The filed conversation is far older, 10 against 8000, and still replaces the stored one:
        // the id decides, not the time.
        older.updatedAt = Timestamp {10};
        const Provider added = provider(QStringLiteral("Added"), QStringLiteral("sk-added"));
        const Conversation other = conversation(QStringLiteral("Other"), 20);
        const QString file = path(QStringLiteral("merge.json"));
        writeAll(file, ConfigArchive::Payload {1, {added, replaced}, {older, other}}.toJson());

        QCOMPARE(importFrom(file).kind, Kind::done);
        // The replaced provider keeps its place and the new one goes to the end, although the file
        // lists them the other way round.
        QCOMPARE(m_providers->providers(), (Providers {replaced, kept, added}));
        // Conversations are ordered by time, newest first: 20 comes before 10, whatever their
        // order in the file.
        QCOMPARE(m_conversations->conversations(), (Conversations {other, older}));
        reopen();
        QCOMPARE(m_providers->providers(), (Providers {replaced, kept, added}));
    }

    void versionSevenImports()
    {
        // A number other than 1 is accepted; a backup without any version is refused, as the rows
        // below show.
        const QString file = backupFile([](QJsonObject &o) { o["version"] = 7; });
        QCOMPARE(importFrom(file).kind, Kind::done);
        QCOMPARE(m_providers->providers().size(), 1);
        QCOMPARE(m_conversations->conversations().size(), 1);
    }

    void rejectedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("failure");
        // Returns the bytes at once, because the next row writes its backup to the same path.
        const auto file
            = [this](const std::function<void(QJsonObject &)> &change) { return readAll(backupFile(change)); };
        // Each expected text is only the beginning of the message, so details added by the parser
        // do not matter.
        QTest::newRow("not JSON") << QByteArray("{\"version\": 1") << "Import failed: not valid JSON:";
        QTest::newRow("an array") << QByteArray("[]") << "Import failed: top level: expected an object";
        QTest::newRow("no version") << file([](QJsonObject &o) { o.remove("version"); })
                                    << "Import failed: version: missing";
        QTest::newRow("no conversations")
            << file([](QJsonObject &o) { o.remove("conversations"); }) << "Import failed: conversations: missing";
        // The broken entry follows a good one, so the message must name index 1, and the good
        // records before it must not have been merged when the error is found.
        QTest::newRow("good providers, one conversation without updatedAt") << file([](QJsonObject &o) {
            QJsonArray conversations = o["conversations"].toArray();
            QJsonObject bad = conversations[0].toObject();
            bad.remove("updatedAt");
            conversations.append(bad);
            o["conversations"] = conversations;
        }) << "Import failed: conversations[1].updatedAt: missing";
        QTest::newRow("one provider with a bad id") << file([](QJsonObject &o) {
            QJsonArray providers = o["providers"].toArray();
            QJsonObject bad = providers[0].toObject();
            bad["id"] = "nope";
            providers.append(bad);
            o["providers"] = providers;
        }) << "Import failed: providers[1].id: \"nope\" is not a UUID";
        QTest::newRow("an attachment that does not match its digest") << file([](QJsonObject &o) {
            // The key has the form of a digest but is not that of the bytes beside it, so the
            // content has to be checked and not only the shape of the entry.
            o["attachments"] = QJsonObject {{QString(64, u'a'), QString::fromLatin1(QByteArray("other").toBase64())}};
        }) << "Import failed: attachments.aaaa";
        for (const ApiKeyCases::Case &c : ApiKeyCases::refused()) {
            // The lambda may hold the case by reference, since file() runs it before the loop
            // moves on.
            QTest::addRow("a second provider's key with %s", c.name) << file([&c](QJsonObject &o) {
                QJsonArray providers = o["providers"].toArray();
                QJsonObject bad = providers[0].toObject();
                // A new id leaves the key as the only thing wrong with this provider.
                bad["id"] = JsonRead::uuidString(QUuid::createUuid());
                bad["apiKey"] = c.key;
                providers.append(bad);
                o["providers"] = providers;
            }) << "Import failed: providers[1].apiKey: contains control characters";
        }
    }

    void rejectedFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, failure);
        fill({provider(QStringLiteral("Local"), QStringLiteral("sk-local"))}, {conversation("Local chat", 9000)});
        const Snapshot before = snapshot();
        const QString file = path(QStringLiteral("bad.json"));
        writeAll(file, content);

        const auto outcome = importFrom(file);
        QCOMPARE(outcome.kind, Kind::failed);
        QVERIFY2(outcome.failure.startsWith(failure), qPrintable(outcome.failure));
        QCOMPARE(snapshot(), before);
        // No attachment may have been written either: the file has to be checked in full before
        // anything reaches the folder.
        QVERIFY(QDir(AttachmentStore::besideHistory(ConversationStore::defaultFilePath()).folder()).isEmpty());
        // The snapshot is compared again after reopening, to catch a change that was saved but did
        // not show in the running stores.
        reopen();
        QCOMPARE(snapshot(), before);
    }

    void unreadableFileFails()
    {
        const auto outcome = importFrom(path(QStringLiteral("missing.json")));
        QCOMPARE(outcome.kind, Kind::failed);
        // "Import failed: " is 15 characters long, so a longer text means that a reason follows
        // it.
        QVERIFY2(outcome.failure.startsWith("Import failed: ") && outcome.failure.size() > 15,
                 qPrintable(outcome.failure));
    }

    void writtenFile()
    {
        fill({provider(QStringLiteral("B"), QStringLiteral("sk-b")), provider(QStringLiteral("A"), QString())},
             {conversation(QStringLiteral("c"), 10)});
        const QString file = path(QStringLiteral("written.json"));
        writeAll(file, "older file, readable by all\n");
        // Makes the older file readable by all, so the next check shows that exporting over it
        // does not keep its permissions.
        QCOMPARE(chmod(QFile::encodeName(file).constData(), 0644), 0);

        QCOMPARE(exportTo(file).kind, Kind::done);
        // The file holds keys in plain text, so only its owner may read or write it.
        QCOMPARE(mode(file), 0600);
        const QByteArray json = readAll(file);
        const qsizetype conversations = json.indexOf("\n    \"conversations\": ");
        const qsizetype providers = json.indexOf("\n    \"providers\": ");
        const qsizetype version = json.indexOf("\n    \"version\": 1\n");
        // The keys come in alphabetical order at an indent of four. A key that is not found gives
        // -1; the first test rules that out for the conversations, and the rising order for the
        // other two.
        QVERIFY(conversations > 0 && conversations < providers && providers < version);
        const QJsonArray written = QJsonDocument::fromJson(json).object().value("providers").toArray();
        QCOMPARE(written.size(), 2);
        // The providers stay in the order of the store, B before A, and are not sorted by name.
        QCOMPARE(written.at(0).toObject().value("apiKey"), QJsonValue("sk-b"));
        // A provider without a key is written with an empty one, not with the field left out.
        QCOMPARE(written.at(1).toObject().value("apiKey"), QJsonValue(""));
    }

    void failedExportNamesTheReason()
    {
        // The folder does not exist, and the export must report that instead of creating it.
        const auto outcome = exportTo(path(QStringLiteral("missing/orvane-config.json")));
        QCOMPARE(outcome.kind, Kind::failed);
        QVERIFY2(outcome.failure.startsWith("Export failed: ") && outcome.failure.size() > 15,
                 qPrintable(outcome.failure));
    }

    void cancelledDialogsDoNothing()
    {
        fill({provider(QStringLiteral("Local"), QStringLiteral("sk-local"))}, {});
        const Snapshot before = snapshot();
        m_dialogs.answer.reset();
        ConfigArchive::Outcome outcome {Kind::failed, {}};
        const auto keep = [&](const ConfigArchive::Outcome &o) { outcome = o; };
        ConfigArchive::exportConfig(m_dialogs, *m_providers, *m_conversations, keep);
        QCOMPARE(outcome.kind, Kind::cancelled);
        // Set back to failed, or the result left by the export would satisfy the next check even
        // if the import never called back.
        outcome = {Kind::failed, {}};
        ConfigArchive::importConfig(m_dialogs, *m_providers, *m_conversations, keep);
        QCOMPARE(outcome.kind, Kind::cancelled);
        QCOMPARE(snapshot(), before);
    }

    void exportWaitsUntilTheKeysAreKnown()
    {
        fill({provider(QStringLiteral("Keyed"), QStringLiteral("sk-keyed"))}, {});
        m_providers.reset();
        // Made without waiting, so its keys are still on their way from the keyring. The test
        // needs that gap; if the answers are already in, it can show nothing and is skipped.
        m_providers = std::make_unique<ProviderStore>();
        if (m_providers->pendingKeychainJobs() == 0)
            QSKIP("the keyring answered before the store was handed over");
        const QString file = path(QStringLiteral("early.json"));
        const auto early = exportTo(file);
        QCOMPARE(early.kind, Kind::failed);
        QVERIFY2(early.failure.startsWith("Export failed: the API keys are still being read"),
                 qPrintable(early.failure));
        // The refusal comes before the dialog, so the user is not asked for a place that would not
        // be used.
        QVERIFY(m_dialogs.saveRequests.isEmpty());
        QVERIFY(!QFile::exists(file));

        waitForKeychain(*m_providers);
        QCOMPARE(exportTo(file).kind, Kind::done);
        QVERIFY(readAll(file).contains("\"apiKey\": \"sk-keyed\""));
    }

    void backupBarNotes()
    {
        const Provider first = provider(QStringLiteral("First"), QStringLiteral("sk-first"));
        const Provider second = provider(QStringLiteral("Second"), QStringLiteral("sk-second"));
        fill({first, second}, {});
        // Selecting the second provider lets the ids sent with importEnded tell "the selected one"
        // from "the first one".
        m_providers->setSelectedID(second.id);
        BackupController bar(m_providers.get(), m_conversations.get(), &m_dialogs);
        QSignalSpy noteChanged(&bar, &BackupController::noteChanged);
        QSignalSpy importEnded(&bar, &BackupController::importEnded);

        // The chooser has no answer yet, so this export is cancelled: no note and no signal.
        bar.exportConfig();
        QCOMPARE(bar.note(), QString());
        QCOMPARE(noteChanged.size(), 0);

        m_dialogs.answer = path(QStringLiteral("bar.json"));
        bar.exportConfig();
        QCOMPARE(bar.note(), "Config exported.");
        m_dialogs.answer.reset();
        bar.exportConfig();
        // A cancelled export leaves the note of the last finished one standing.
        QCOMPARE(bar.note(), "Config exported.");

        m_dialogs.answer = path(QStringLiteral("missing/bar.json"));
        bar.exportConfig();
        QVERIFY(bar.note().startsWith("Export failed: "));

        m_dialogs.answer = path(QStringLiteral("bar.json"));
        bar.importConfig();
        waitForKeychain(*m_providers);
        QCOMPARE(bar.note(), "Config imported.");
        QCOMPARE(importEnded.size(), 1);
        // The signal carries the id of the provider to select, here the one the store has
        // selected.
        QCOMPARE(importEnded.last().first().toString(), JsonRead::uuidString(second.id));

        // A cancelled import still moves the settings list's selection.
        m_dialogs.answer.reset();
        // With nothing selected in the store, the signal falls back to the first provider, as the
        // id checked below shows.
        m_providers->setSelectedID(std::nullopt);
        bar.importConfig();
        QCOMPARE(bar.note(), "Config imported.");
        QCOMPARE(importEnded.size(), 2);
        QCOMPARE(importEnded.last().first().toString(), JsonRead::uuidString(first.id));

        m_dialogs.answer = path(QStringLiteral("missing.json"));
        bar.importConfig();
        QVERIFY(bar.note().startsWith("Import failed: "));
        QCOMPARE(importEnded.size(), 3);
        // Four notes: exported, export failed, imported, import failed. The cancelled calls add
        // none, while importEnded was sent for every import, cancelled or not.
        QCOMPARE(noteChanged.size(), 4);
    }

    void backupBarAsksForThePassphraseOfAProtectedFile()
    {
        fill({provider(QStringLiteral("Sealed"), QStringLiteral("sk-sealed"))}, {conversation("Sealed chat", 100)});
        BackupController bar(m_providers.get(), m_conversations.get(), &m_dialogs);
        QSignalSpy importEnded(&bar, &BackupController::importEnded);
        m_dialogs.answer = path(QStringLiteral("sealed.json"));
        bar.exportConfig(QStringLiteral("open sesame"));
        QCOMPARE(bar.note(), "Config exported.");
        startEmpty();
        // startEmpty replaced both stores, and a controller keeps the pointers it was made with,
        // so the import needs a new one.
        BackupController fresh(m_providers.get(), m_conversations.get(), &m_dialogs);
        QSignalSpy freshEnded(&fresh, &BackupController::importEnded);
        const Snapshot empty = snapshot();

        // The prompt waits; cancelling it ends the import with nothing changed.
        fresh.importConfig();
        QVERIFY(fresh.passphraseNeeded());
        // While the passphrase is awaited, the import has not ended, so nothing is reported yet.
        QCOMPARE(freshEnded.size(), 0);
        fresh.cancelProtectedImport();
        QVERIFY(!fresh.passphraseNeeded());
        QCOMPARE(freshEnded.size(), 1);
        QCOMPARE(fresh.note(), QString());
        QCOMPARE(snapshot(), empty);

        fresh.importConfig();
        fresh.importProtected(QStringLiteral("open sesam"));
        // A wrong passphrase closes the prompt and ends the import. Trying again means choosing
        // the file once more.
        QVERIFY(!fresh.passphraseNeeded());
        QCOMPARE(fresh.note(), "Import failed: the passphrase is wrong, or the file was changed or damaged.");
        QCOMPARE(snapshot(), empty);
        // A passphrase nobody asked for changes nothing either.
        fresh.importProtected(QStringLiteral("open sesame"));
        QCOMPARE(snapshot(), empty);

        fresh.importConfig();
        fresh.importProtected(QStringLiteral("open sesame"));
        waitForKeychain(*m_providers);
        QCOMPARE(fresh.note(), "Config imported.");
        // One end each for the cancelled, the wrong and the right passphrase; the call that nobody
        // asked for sends none.
        QCOMPARE(freshEnded.size(), 3);
        QCOMPARE(m_providers->providers().size(), 1);
        QCOMPARE(m_providers->providers().first().apiKey, QStringLiteral("sk-sealed"));
        QCOMPARE(m_conversations->conversations().size(), 1);
    }

    void importThatCannotBeSavedFails_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("failure");
        // The two rows block different saves: a folder in place of the history file stops the
        // conversations, a limit on file size stops the providers.
        QTest::newRow("conversations file")
            << "folder"
            << "Import failed: the conversations could not be saved to " + ConversationStore::defaultFilePath() + ": ";
        QTest::newRow("disk full") << "full"
                                   << "Import failed: the providers could not be saved (the preferences file ";
    }

    // The backup bar must not say "Config imported." for records that are only in memory.
    void importThatCannotBeSavedFails()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, failure);
        fill({provider(QStringLiteral("Local"), QStringLiteral("sk-local"))}, {conversation("Local chat", 9000)});
        const QString file = backupFile([](QJsonObject &o) {
            QJsonArray providers = o["providers"].toArray();
            QJsonObject big = providers[0].toObject();
            // The long name makes the preferences outgrow the limit set below, which is taken from
            // the present file sizes.
            big["name"] = QString(4000, u'n');
            providers[0] = big;
            o["providers"] = providers;
        });
        BackupController bar(m_providers.get(), m_conversations.get(), &m_dialogs);
        m_dialogs.answer = file;
        std::optional<FileSizeLimit> full;
        if (blocker == "folder") {
            // A folder now stands where the history file belongs, so the save cannot put a file
            // there.
            QVERIFY(QFile::remove(ConversationStore::defaultFilePath()));
            QVERIFY(QDir().mkpath(ConversationStore::defaultFilePath()));
        } else {
            // Room for the snapshot of the history the import keeps first, not for the grown preferences.
            m_conversations->flush();
            // The limit applies to every file written, so it is the larger of the two sizes: a
            // copy of the history fits, the preferences with 4000 more characters do not.
            full.emplace(
                std::max(QFileInfo(QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).fileName()).size(),
                         QFileInfo(ConversationStore::defaultFilePath()).size()));
        }
        bar.importConfig();
        // Lifted as soon as the import returns, so that the limit affects no other writes.
        full.reset();
        waitForKeychain(*m_providers);

        QVERIFY2(bar.note().startsWith(failure), qPrintable(bar.note()));
        // Kept in memory, as after any failed save.
        QCOMPARE(m_providers->providers().size(), 2);
        QCOMPARE(m_conversations->conversations().size(), 2);
        // startEmpty removes the history path as a file, which does not work on a folder, so the
        // folder has to go here or the next test would find it.
        if (blocker == "folder")
            QVERIFY(QDir(ConversationStore::defaultFilePath()).removeRecursively());
    }

    void exportRefusesAHistoryThatCouldNotBeRead()
    {
        fill({provider(QStringLiteral("Local"), QStringLiteral("sk-local"))}, {conversation("Local chat", 9000)});
        // Written after fill has flushed, so the broken text is what the next store finds in place
        // of the history.
        writeAll(ConversationStore::defaultFilePath(), "[{\"id\": 1}");
        // A store that could not read its history has no conversations to offer. Exporting it
        // would produce a backup that looks complete but lacks them, so the export must refuse.
        m_conversations = std::make_unique<ConversationStore>(StoreAccess::readOnly);
        const QString file = path(QStringLiteral("no-history.json"));
        const auto outcome = exportTo(file);
        QCOMPARE(outcome.kind, Kind::failed);
        QVERIFY2(outcome.failure.startsWith("Export failed: the conversation history could not be read ("
                                            + ConversationStore::defaultFilePath() + " not JSON"),
                 qPrintable(outcome.failure));
        QVERIFY(m_dialogs.saveRequests.isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    // The chooser has no answer, so the import is cancelled with an empty provider list.
    // importEnded is still sent once, with an empty id because there is no provider to fall back
    // on.
    void importEndsWithNoSelectionWithoutProviders()
    {
        BackupController bar(m_providers.get(), m_conversations.get(), &m_dialogs);
        QSignalSpy importEnded(&bar, &BackupController::importEnded);
        bar.importConfig();
        QCOMPARE(importEnded.size(), 1);
        QCOMPARE(importEnded.first().first().toString(), QString());
        QCOMPARE(bar.note(), QString());
    }
};

// Runs under a QCoreApplication without any GUI. Its event loop is what the waits for the keyring
// depend on.
QTEST_GUILESS_MAIN(TestConfigArchive)
#include "tst_configarchive.moc"
