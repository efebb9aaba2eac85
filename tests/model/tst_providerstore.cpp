#include "filesizelimit.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "model/secretstore.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets a StoreAccess travel in a QVariant, as the "access" data column does. The macro specialises
// a Qt template, so it has to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(StoreAccess)

namespace {

// Milliseconds, so one minute. It is an upper bound and not a delay: each wait ends as soon as its
// condition holds.
constexpr int keychainTimeout = 60000;

// Each call draws a new id, so two providers with the same name are still different and have
// different keyring entries. The model derives from the name: "stored" gives "m-stored", which the
// helper tests later expect as "m-stored-changed". The values are positional and must follow the
// order of Provider's members.
Provider makeProvider(const QString &name, const QString &key = {})
{
    return {QUuid::createUuid(),
            name,
            ProviderWire::openAI,
            QStringLiteral("http://127.0.0.1:1/v1"),
            QStringLiteral("m-") + name,
            {QStringLiteral("a"), QStringLiteral("b")},
            key};
}

// Often used as a temporary: a value set through it is written out when the temporary is destroyed
// at the end of the statement, so the next store or QSettings object sees it.
QSettings preferences()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

// Puts a list in place as if an earlier run had saved it. A provider's key goes into the JSON with
// it, which is the older form; callers pass withoutKey() to get the form the store writes now.
void writeList(const Providers &providers)
{
    QJsonArray array;
    for (const Provider &provider : providers)
        array.append(provider.toJson());
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    settings.setValue(QStringLiteral("providers.v1"), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// "providers.v1" as stored, decoded; fails the test when it is not a list of providers.
Providers storedList()
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    // A missing value yields an empty array and so an empty list, which lets a test compare with
    // Providers() whether or not anything was saved.
    const QJsonDocument document
        = QJsonDocument::fromJson(settings.value(QStringLiteral("providers.v1")).toByteArray());
    Providers providers;
    QString error;
    for (const QJsonValue &item : document.array()) {
        const auto provider = Provider::fromJson(item, QString(), &error);
        if (!provider)
            qFatal("providers.v1 does not decode: %s", qPrintable(error));
        providers.append(*provider);
    }
    return providers;
}

// The copies of unreadable "providers.v1" values, by key.
QMap<QString, QVariant> unreadableCopies()
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    QMap<QString, QVariant> copies;
    // childKeys() lists top-level keys only, which is enough because these names contain dots and
    // no slash, the QSettings group separator.
    for (const QString &key : settings.childKeys()) {
        if (key.startsWith(QStringLiteral("providers.v1.unreadable")))
            copies.insert(key, settings.value(key));
    }
    return copies;
}

// An invalid QVariant means that the key is absent, which is how the tests tell "no selection"
// from a stored but useless one.
QVariant storedSelection()
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    return settings.value(QStringLiteral("selectedProviderID.v1"));
}

// The secret stored for a provider, read straight from the Secret Service; none when not found.
std::optional<QString> secretOf(const QUuid &id, ProviderKeyring::Secret kind = ProviderKeyring::Secret::apiKey)
{
    SecretStore secrets(ProviderKeyring::serviceName);
    std::optional<QString> result;
    bool done = false;
    secrets.read(ProviderKeyring::entryName(id, kind), [&](SecretStore::ReadOutcome outcome, const QString &secret) {
        if (outcome == SecretStore::ReadOutcome::found)
            result = secret;
        if (outcome == SecretStore::ReadOutcome::failed)
            qWarning("secret store read failed: %s", qPrintable(secrets.lastFailure()));
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, keychainTimeout))
        qFatal("secret store read did not finish");
    return result;
}

bool setSecret(const QUuid &id, const QString &secret)
{
    SecretStore secrets(ProviderKeyring::serviceName);
    bool ok = false;
    bool done = false;
    secrets.write(ProviderKeyring::entryName(id), secret, [&](bool written) {
        ok = written;
        done = true;
    });
    // The order matters: "ok" has its final value only after the wait has seen the callback run. A
    // timeout and a refused write both give false.
    return QTest::qWaitFor([&] { return done; }, keychainTimeout) && ok;
}

// For comparing which providers are present and in what order when their contents, such as the
// keys, may differ.
QList<QUuid> idsOf(const Providers &providers)
{
    QList<QUuid> ids;
    for (const Provider &provider : providers)
        ids.append(provider.id);
    return ids;
}

// Takes a copy, so the caller's provider keeps its key. The result is the form expected in
// "providers.v1" once the keyring holds the key.
Provider withoutKey(Provider provider)
{
    provider.apiKey.clear();
    return provider;
}

} // namespace

class TestProviderStore : public QObject
{
    Q_OBJECT

private:
    // QSettings finds its folder once per process, so one home serves every test; init() empties
    // the preferences. Keyring entries are named by fresh ids, so tests never share one.
    std::unique_ptr<TestHome> m_home;

    std::unique_ptr<ProviderStore> makeStore(StoreAccess access = StoreAccess::readWrite)
    {
        auto store = std::make_unique<ProviderStore>(access);
        // Watches the list model for the life of the store and turns any breach of Qt's model
        // rules, such as a row change without its signals, into a test failure. As a child of the
        // store it needs no deletion.
        new QAbstractItemModelTester(store->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     store.get());
        return store;
    }

    // Runs the event loop until the store has no keyring job left, and returns at once when there
    // is none. Without it a check of a secret or a key state may see the value from before the
    // job.
    static void waitForKeychain(ProviderStore &store)
    {
        QTRY_COMPARE_WITH_TIMEOUT(store.pendingKeychainJobs(), 0, keychainTimeout);
    }

    // A store with three providers added (the first selected), keys stored, preferences written.
    std::unique_ptr<ProviderStore> threeWithKeys()
    {
        // Row 1 therefore has the key "key-two"; updateReplacesWholeAndKeepsTheEntryInStep_data()
        // relies on that text to mean "key unchanged".
        auto store = makeStore();
        for (const char *name : {"one", "two", "three"})
            store->add(makeProvider(QString::fromLatin1(name), QStringLiteral("key-") + QString::fromLatin1(name)));
        // Finishing the writes here means that jobs counted later in a test come from that test's
        // own operation.
        waitForKeychain(*store);
        return store;
    }

    // Runs the helper store in its own process with no reachable session bus.
    QStringList runWithoutSecretService(const QStringList &arguments)
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the bus address is replaced, by a socket path in the home where nothing listens.
        // The rest of the environment is inherited, so the helper works on the same preferences as
        // this process.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + m_home->path() + QStringLiteral("/no-bus"));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(ORVANE_PROVIDER_HELPER), arguments);
        // Twice the keychain timeout, two minutes, since the helper may itself wait for keyring
        // jobs. A helper that fails ends the run and shows its error output.
        if (!helper.waitForFinished(keychainTimeout * 2) || helper.exitCode() != 0)
            qFatal("helper failed: %s", helper.readAllStandardError().constData());
        // One list item per line printed; the empty piece after the last newline is dropped so
        // that callers can compare with exact lists.
        return QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        // One write before the first test: if it fails, QtTest runs none of the tests, instead of
        // letting each one fail or time out by itself.
        const QUuid probe = QUuid::createUuid();
        QVERIFY2(setSecret(probe, QStringLiteral("probe")),
                 "no Secret Service: run the tests through scripts/test.sh, which starts one");
    }

    void init()
    {
        // sync() puts the empty state on disk at once, so that neither the next store nor a helper
        // process can meet values from the test before.
        QSettings settings = preferences();
        settings.clear();
        settings.sync();
    }

    void cleanupTestCase() { m_home.reset(); }

    // Starting on empty preferences must be a pure read: no empty list and no selection is
    // written, and no keyring job is queued.
    void firstStartIsEmpty()
    {
        auto store = makeStore();
        QVERIFY(store->providers().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QCOMPARE(store->selected(), std::nullopt);
        QCOMPARE(store->pendingKeychainJobs(), 0);
        QVERIFY(!storedSelection().isValid());
        QVERIFY(!preferences().contains(QStringLiteral("providers.v1")));
    }

    void olderKeysInThePreferencesAreMovedToTheSecretStore()
    {
        const Provider first = makeProvider(QStringLiteral("first"), QStringLiteral("sk-first"));
        const Provider second = makeProvider(QStringLiteral("second"), QStringLiteral("sk-second"));
        // The keyring already holds another value for this id. Expecting "sk-first" later shows
        // that a key found in the preferences wins and overwrites the entry.
        QVERIFY(setSecret(first.id, QStringLiteral("stale")));
        writeList({first, second});

        auto store = makeStore();
        // Checked before any waiting: keys from the preferences are usable at once, while their
        // move to the keyring is still under way.
        QCOMPARE(store->providers(), (Providers {first, second}));
        waitForKeychain(*store);

        QCOMPARE(secretOf(first.id), QStringLiteral("sk-first"));
        QCOMPARE(secretOf(second.id), QStringLiteral("sk-second"));
        // After the move the preferences hold both providers without keys, while the store's
        // memory, checked next, still has them.
        QCOMPARE(storedList(), (Providers {withoutKey(first), withoutKey(second)}));
        QCOMPARE(store->providers(), (Providers {first, second}));
    }

    void keysArriveLaterWithoutBlockingTheStart()
    {
        const Provider stored = makeProvider(QStringLiteral("stored"), QStringLiteral("sk-stored"));
        const Provider none = makeProvider(QStringLiteral("none"));
        QVERIFY(setSecret(stored.id, stored.apiKey));
        writeList({withoutKey(stored), none});

        auto store = makeStore();
        // The spies can be connected after the constructor because results are delivered only once
        // the event loop runs, which first happens in the wait below.
        QSignalSpy arrived(store.get(), &ProviderStore::apiKeyArrived);
        QSignalSpy idle(store.get(), &ProviderStore::keychainIdle);
        QCOMPARE(idsOf(store->providers()), (QList<QUuid> {stored.id, none.id}));
        QCOMPARE(store->providers().at(0).apiKey, QString());
        QCOMPARE(store->keyState(stored.id), ProviderStore::KeyState::loading);
        // One read for each provider without a key in memory. "none" is included, since only a
        // read can show that it has no entry.
        QCOMPARE(store->pendingKeychainJobs(), 2);

        QVERIFY(idle.wait(keychainTimeout));
        // Two reads but one signal: a provider without an entry ends as notSet and announces no
        // key.
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).value<QUuid>(), stored.id);
        QCOMPARE(store->providers().at(0), stored);
        QCOMPARE(store->keyState(stored.id), ProviderStore::KeyState::set);
        QCOMPARE(store->keyState(none.id), ProviderStore::KeyState::notSet);
        QVERIFY(store->model()->index(0, 0).data(ProviderListModel::HasKeyRole).toBool());
        QVERIFY(!store->model()->index(1, 0).data(ProviderListModel::HasKeyRole).toBool());
        // Loading a key into memory must not bring it back into the preferences.
        QCOMPARE(storedList(), (Providers {withoutKey(stored), none}));
    }

    // A proxy's credentials are kept like keys: out of the preferences, back in memory at start
    // (also for a read-only store that asks), and gone with the proxy.
    void proxyCredentialsLiveInTheSecretStore()
    {
        const auto proxyEntry = ProviderKeyring::Secret::proxyCredentials;
        Provider older = makeProvider(QStringLiteral("older"), QStringLiteral("sk-older"));
        older.proxy = QStringLiteral("http://old:pw@127.0.0.1:3128");
        Provider added = makeProvider(QStringLiteral("added"), QStringLiteral("sk-added"));
        added.proxy = QStringLiteral("socks5://me:p%40ss@127.0.0.1:1080");
        writeList({older});
        {
            auto store = makeStore();
            store->add(added);
            waitForKeychain(*store);
        }
        const Providers stored = storedList();
        QCOMPARE(stored.at(0).proxy, QStringLiteral("http://127.0.0.1:3128"));
        QCOMPARE(stored.at(1).proxy, QStringLiteral("socks5://127.0.0.1:1080"));
        QCOMPARE(secretOf(older.id, proxyEntry), QStringLiteral("old:pw"));
        QCOMPARE(secretOf(added.id, proxyEntry), QStringLiteral("me:p%40ss"));
        QCOMPARE(secretOf(added.id), added.apiKey);

        auto readOnly = makeStore(StoreAccess::readOnly);
        readOnly->readKey(added.id);
        waitForKeychain(*readOnly);
        QCOMPARE(readOnly->providers().at(1), added);

        auto store = makeStore();
        waitForKeychain(*store);
        QCOMPARE(store->providers(), (Providers {older, added}));
        Provider direct = added;
        direct.proxy.clear();
        store->update(direct);
        waitForKeychain(*store);
        QCOMPARE(secretOf(added.id, proxyEntry), std::nullopt);
        QCOMPARE(secretOf(added.id), added.apiKey);
    }

    void aSaveWhileKeysAreLoadingRemovesNoEntry()
    {
        const Provider stored = makeProvider(QStringLiteral("stored"), QStringLiteral("sk-stored"));
        QVERIFY(setSecret(stored.id, stored.apiKey));
        writeList({withoutKey(stored)});

        auto store = makeStore();
        // The key is still loading, so the edited copy carries an empty one. Once loaded, an empty
        // key in an update means "remove the entry"; here it only means "not known yet". The entry
        // must survive, and the key must join the new model when it arrives.
        Provider edited = store->providers().at(0);
        QCOMPARE(edited.apiKey, QString());
        edited.model = QStringLiteral("picked");
        store->update(edited);
        waitForKeychain(*store);

        QCOMPARE(secretOf(stored.id), stored.apiKey);
        QCOMPARE(store->providers().at(0).apiKey, stored.apiKey);
        QCOMPARE(store->providers().at(0).model, QStringLiteral("picked"));
    }

    void withoutASecretServiceNothingStoredIsLost()
    {
        const Provider stored = makeProvider(QStringLiteral("stored"), QStringLiteral("sk-stored"));
        QVERIFY(setSecret(stored.id, stored.apiKey));
        writeList({withoutKey(stored)});

        // The helper changes the stored provider's model, so "m-stored" becomes
        // "m-stored-changed", and adds a second provider with the key "sk-new". Both happen while
        // the keyring cannot be reached.
        const QStringList lines
            = runWithoutSecretService({QStringLiteral("update"), QStringLiteral("--add"), QStringLiteral("sk-new")});

        // The read failed and the model change was saved: the entry is still there.
        QCOMPARE(lines, (QStringList {QStringLiteral("stored unavailable no-key"), QStringLiteral("added set key")}));
        // Read from this process, which still reaches the Secret Service. A save that took the
        // failed read for an empty key would have had reason to delete this entry.
        QCOMPARE(secretOf(stored.id), stored.apiKey);
        const Providers saved = storedList();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0).model, stored.model + QStringLiteral("-changed"));
        QCOMPARE(saved.at(0).apiKey, QString());
        // The new key could not be stored: it lived in memory only and is nowhere on disk.
        QCOMPARE(saved.at(1).apiKey, QString());
        QCOMPARE(secretOf(saved.at(1).id), std::nullopt);
    }

    // The other program (here the helper, as a backup import beside the window would) changes
    // every model and adds a provider while this store is open: neither writer loses the other's.
    void aSecondWriterBesideTheStoreLosesNothing()
    {
        auto store = makeStore();
        const Provider mine = makeProvider(QStringLiteral("mine"));
        store->add(mine);
        waitForKeychain(*store);

        runWithoutSecretService({QStringLiteral("update"), QStringLiteral("--add"), QStringLiteral("sk-new")});
        store->add(makeProvider(QStringLiteral("later")));
        const auto namesAndModels = [](const Providers &providers) {
            QStringList shown;
            for (const Provider &provider : providers)
                shown.append(provider.name + u' ' + provider.model);
            return shown;
        };
        const QStringList merged {QStringLiteral("mine m-mine-changed"), QStringLiteral("later m-later"),
                                  QStringLiteral("added ")};
        QCOMPARE(namesAndModels(storedList()), merged);
        QCOMPARE(namesAndModels(store->providers()), merged);

        // A removal here wins over the other writer's change of it, and its provider stays.
        store->remove(mine.id);
        QCOMPARE(namesAndModels(storedList()), merged.mid(1));
        waitForKeychain(*store);
    }

    void anOlderKeyWhoseMoveFailedStaysInThePreferences()
    {
        const Provider older = makeProvider(QStringLiteral("older"), QStringLiteral("sk-older"));
        writeList({older});

        // The key counts as set although the keyring is out of reach, because it was read from the
        // preferences.
        QCOMPARE(runWithoutSecretService({QStringLiteral("update")}), QStringList {QStringLiteral("older set key")});
        // The preferences hold the only copy until the keyring has accepted the key, so the save
        // that changes the model must write the key along with it.
        QCOMPARE(storedList().at(0).apiKey, older.apiKey);
        QCOMPARE(storedList().at(0).model, older.model + QStringLiteral("-changed"));
        QCOMPARE(secretOf(older.id), std::nullopt);

        // The next start with a Secret Service moves it.
        auto store = makeStore();
        waitForKeychain(*store);
        QCOMPARE(secretOf(older.id), older.apiKey);
        QCOMPARE(storedList().at(0).apiKey, QString());
    }

    void undecodableListIsCopiedAsideAndTheStoreStartsEmpty_data()
    {
        QTest::addColumn<QVariant>("stored");
        // A complete provider in which only the wire is then replaced, so that nothing else can be
        // the cause of the refusal.
        QJsonObject badWire = makeProvider(QStringLiteral("x")).toJson();
        badWire.insert(QStringLiteral("wire"), QStringLiteral("OpenAI"));
        QTest::newRow("not JSON") << QVariant(QByteArray("[{"));
        // Valid JSON, but with an object at the top where a list is required.
        QTest::newRow("an object") << QVariant(QByteArray("{\"providers\":[]}"));
        // The first entry is good and the second is not. The test still expects no providers: one
        // bad entry makes the whole list unreadable, so that a later save cannot silently drop it.
        QTest::newRow("one provider with a bad wire")
            << QVariant(QJsonDocument(QJsonArray {makeProvider(QStringLiteral("ok")).toJson(), badWire})
                            .toJson(QJsonDocument::Compact));
        // As a hand-edited file gives them.
        QTest::newRow("a list") << QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("a number") << QVariant(5);
    }

    void undecodableListIsCopiedAsideAndTheStoreStartsEmpty()
    {
        QFETCH(QVariant, stored);
        preferences().setValue(QStringLiteral("providers.v1"), stored);

        auto store = makeStore();
        QVERIFY(!store->loadProblem().isEmpty());
        QVERIFY(store->providers().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        // Exactly one copy, equal to the whole original value.
        QCOMPARE(unreadableCopies().values(), QVariantList {stored});

        // This save replaces the unreadable value with a list of one provider. The copy made at
        // the start must outlive it.
        store->add(makeProvider(QStringLiteral("new")));
        QCOMPARE(storedList().size(), 1);
        QCOMPARE(unreadableCopies().values(), QVariantList {stored});
    }

    // Each start finds the same value again until a save replaces it: that is kept once, and a
    // different one beside it.
    void eachUnreadableValueIsKeptOnceUnderItsOwnKey()
    {
        const QByteArray first("[{");
        const QByteArray second("{}");
        preferences().setValue(QStringLiteral("providers.v1"), first);
        // The returned store is destroyed at once, so these two lines are two complete starts on
        // the same value.
        makeStore();
        makeStore();
        QCOMPARE(unreadableCopies().size(), 1);
        preferences().setValue(QStringLiteral("providers.v1"), second);
        makeStore();

        const QMap<QString, QVariant> copies = unreadableCopies();
        QCOMPARE(copies.size(), 2);
        QVERIFY(copies.values().contains(first) && copies.values().contains(second));
        // The name is "providers.v1.unreadable-", eight digits, "T", six digits, "Z" and an
        // optional number. The time counts whole seconds, so the number keeps two values copied
        // within the same second under different keys.
        const QRegularExpression name(QStringLiteral("^providers\\.v1\\.unreadable-\\d{8}T\\d{6}Z(-\\d+)?$"));
        for (const QString &key : copies.keys())
            QVERIFY2(name.match(key).hasMatch(), qPrintable(key));
    }

    void aReadOnlyStoreReportsAnUndecodableListAndCopiesNothing_data()
    {
        // Rows and columns go to the test being prepared, so calling the other function directly
        // gives this test the same table.
        undecodableListIsCopiedAsideAndTheStoreStartsEmpty_data();
    }

    void aReadOnlyStoreReportsAnUndecodableListAndCopiesNothing()
    {
        QFETCH(QVariant, stored);
        preferences().setValue(QStringLiteral("providers.v1"), stored);

        auto store = makeStore(StoreAccess::readOnly);
        QVERIFY(store->providers().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QVERIFY(!store->loadProblem().isEmpty());
        // The unreadable value is the only key left: neither a copy nor a selection was written.
        QCOMPARE(preferences().allKeys(), QStringList {QStringLiteral("providers.v1")});
    }

    void storedSelectionIsCheckedAtStart_data()
    {
        QTest::addColumn<StoreAccess>("access");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selectedRow");
        // One rule for the window and for orvane-cli, which reads with a read-only store.
        for (const StoreAccess access : {StoreAccess::readWrite, StoreAccess::readOnly}) {
            const char *mode = access == StoreAccess::readWrite ? "read-write" : "read-only";
            // "second" is a marker and not an id. The providers are made anew for each row inside
            // the test, which then puts the real id in its place.
            QTest::addRow("%s, names the second", mode) << access << "second" << 1;
            // Well formed but matching neither provider, so the first one, row 0, must be chosen,
            // just as for text that is no UUID.
            QTest::addRow("%s, names no provider", mode)
                << access << QUuid::createUuid().toString(QUuid::WithoutBraces) << 0;
            QTest::addRow("%s, not a UUID", mode) << access << "nonsense" << 0;
            QTest::addRow("%s, missing", mode) << access << QString() << 0;
        }
    }

    void storedSelectionIsCheckedAtStart()
    {
        QFETCH(StoreAccess, access);
        QFETCH(QString, stored);
        QFETCH(int, selectedRow);
        const Providers providers {makeProvider(QStringLiteral("first")), makeProvider(QStringLiteral("second"))};
        writeList(providers);
        if (stored == QStringLiteral("second"))
            stored = providers.at(1).id.toString(QUuid::WithoutBraces); // lower case reads too
        // An empty string stands for the "missing" rows: the key is not written at all.
        if (!stored.isEmpty())
            preferences().setValue(QStringLiteral("selectedProviderID.v1"), stored);

        auto store = makeStore(access);
        const QUuid expected = providers.at(selectedRow).id;
        QCOMPARE(store->selectedID(), expected);
        QCOMPARE(store->selected()->id, expected);
        // The static function has to give the same answer as a whole store, from the same list and
        // the same stored text.
        QCOMPARE(ProviderStore::selectionAtStart(providers, JsonRead::parseUuid(stored)), expected);
        // A read-write store writes the checked selection back in uuidString() form, even where
        // the stored one was wrong. A read-only store leaves the text as it was; for the "missing"
        // rows both sides are then empty strings.
        if (access == StoreAccess::readWrite)
            QCOMPARE(storedSelection().toString(), JsonRead::uuidString(expected));
        else
            QCOMPARE(storedSelection().toString(), stored);
        waitForKeychain(*store);
    }

    void aReadOnlyStoreReadsOnlyTheKeysAskedForAndWritesNothing()
    {
        const Provider older = makeProvider(QStringLiteral("older"), QStringLiteral("sk-older"));
        const Provider stored = makeProvider(QStringLiteral("stored"), QStringLiteral("sk-stored"));
        const Provider none = makeProvider(QStringLiteral("none"));
        QVERIFY(setSecret(stored.id, stored.apiKey));
        writeList({older, withoutKey(stored), none});
        // A selection that a read-write store would correct on disk, which makes an unwanted write
        // visible in the file comparison at the end.
        preferences().setValue(QStringLiteral("selectedProviderID.v1"), QStringLiteral("nonsense"));
        preferences().sync();
        // Taken after sync(), so these are the bytes on disk before the store exists.
        const QByteArray preferencesFile = TestHome::readFile(preferences().fileName());

        auto store = makeStore(StoreAccess::readOnly);
        QCOMPARE(store->providers(), (Providers {older, withoutKey(stored), none}));
        QCOMPARE(store->selectedID(), older.id);
        // Unlike a read-write store, this one queues no read at the start; keys are fetched only
        // through readKey().
        QCOMPARE(store->pendingKeychainJobs(), 0);
        // A key still in "providers.v1" counts, as it does for the window.
        QCOMPARE(store->keyState(older.id), ProviderStore::KeyState::set);

        for (const Provider &provider : store->providers())
            store->readKey(provider.id);
        // Three keys asked for, two jobs: the key of "older" is already in memory and needs no
        // read.
        QCOMPARE(store->pendingKeychainJobs(), 2);
        QCOMPARE(store->keyState(stored.id), ProviderStore::KeyState::loading);
        QSignalSpy idle(store.get(), &ProviderStore::keychainIdle);
        QVERIFY(idle.wait(keychainTimeout));
        QCOMPARE(store->providers().at(1), stored);
        QCOMPARE(store->keyState(stored.id), ProviderStore::KeyState::set);
        QCOMPARE(store->keyState(none.id), ProviderStore::KeyState::notSet);

        // Operations change the memory only.
        const Provider added = makeProvider(QStringLiteral("added"), QStringLiteral("sk-added"));
        store->add(added);
        store->remove(stored.id);
        store->setSelectedID(added.id);
        QCOMPARE(idsOf(store->providers()), (QList<QUuid> {older.id, none.id, added.id}));
        waitForKeychain(*store);
        QCOMPARE(TestHome::readFile(preferences().fileName()), preferencesFile);
        // The key of "older" was used from the preferences but not moved, since a move writes to
        // the keyring.
        QCOMPARE(secretOf(older.id), std::nullopt);
        QCOMPARE(secretOf(stored.id), stored.apiKey);
        QCOMPARE(secretOf(added.id), std::nullopt);
    }

    void addSelectsOnlyWhenNothingIsSelected()
    {
        auto store = makeStore();
        QSignalSpy selection(store.get(), &ProviderStore::selectedIDChanged);
        const Provider first = makeProvider(QStringLiteral("first"), QStringLiteral("sk-1"));
        const Provider second = makeProvider(QStringLiteral("second"));

        store->add(first);
        QCOMPARE(store->selectedID(), first.id);
        QCOMPARE(store->selectedIDText(), JsonRead::uuidString(first.id));
        QCOMPARE(storedSelection().toString(), JsonRead::uuidString(first.id));
        store->add(second);
        QCOMPARE(store->selectedID(), first.id);
        // One change in all: the second add must neither move the selection nor announce it again.
        QCOMPARE(selection.count(), 1);

        QCOMPARE(store->providers(), (Providers {first, second}));
        // Checked before waiting for the keyring: a new key does not pass through the preferences
        // even while its write is pending.
        QCOMPARE(storedList(), (Providers {withoutKey(first), second}));
        waitForKeychain(*store);
        QCOMPARE(secretOf(first.id), first.apiKey);
        QCOMPARE(secretOf(second.id), std::nullopt);
    }

    void updateReplacesWholeAndKeepsTheEntryInStep_data()
    {
        QTest::addColumn<QString>("newKey");
        QTest::addColumn<std::optional<QString>>("entryAfter");
        QTest::addColumn<bool>("touchesTheKeychain");
        // "key-two" is the key this row already has, so a change of the model alone must queue no
        // keyring job.
        QTest::newRow("model only") << "key-two" << std::optional<QString>("key-two") << false;
        QTest::newRow("new key") << "key-new" << std::optional<QString>("key-new") << true;
        // Here the key is known and then emptied on purpose, so the entry must go.
        QTest::newRow("key emptied") << "" << std::optional<QString>() << true;
    }

    void updateReplacesWholeAndKeepsTheEntryInStep()
    {
        QFETCH(QString, newKey);
        QFETCH(std::optional<QString>, entryAfter);
        QFETCH(bool, touchesTheKeychain);
        auto store = threeWithKeys();
        const auto selectedBefore = store->selectedID();
        QSignalSpy changed(store->model(), &QAbstractItemModel::dataChanged);
        Provider edited = store->providers().at(1);
        edited.model = QStringLiteral("other-model");
        edited.cachedModels = {QStringLiteral("other-model")};
        edited.apiKey = newKey;

        store->update(edited);
        // Read straight after update(), before the event loop has had a chance to finish a job.
        QCOMPARE(store->pendingKeychainJobs() > 0, touchesTheKeychain);
        waitForKeychain(*store);

        QCOMPARE(store->providers().at(1), edited);
        QCOMPARE(storedList().at(1), withoutKey(edited));
        QCOMPARE(secretOf(edited.id), entryAfter);
        QCOMPARE(store->selectedID(), selectedBefore);
        // One signal for the edit, and none when the keyring job finishes later.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    }

    void updateWithAnUnknownIdChangesAndWritesNothing()
    {
        auto store = threeWithKeys();
        const Providers before = store->providers();
        // With the list taken out of the preferences, any save would bring the key back, even one
        // that writes unchanged providers.
        preferences().remove(QStringLiteral("providers.v1"));

        store->update(makeProvider(QStringLiteral("stranger"), QStringLiteral("sk")));

        QCOMPARE(store->providers(), before);
        QCOMPARE(store->pendingKeychainJobs(), 0);
        QVERIFY(!preferences().contains(QStringLiteral("providers.v1")));
    }

    void removeTakesTheEntryAndMovesTheSelection_data()
    {
        QTest::addColumn<int>("selectRow");
        QTest::addColumn<int>("removeRow");
        QTest::addColumn<int>("selectedRowAfter"); // row before removal
        // When the selected provider goes, the first of those left takes over and not a neighbour:
        // removing row 0 selects old row 1, removing row 2 selects old row 0. In the last row the
        // selection stays with old row 2, though it now sits at index 1.
        QTest::newRow("selected first") << 0 << 0 << 1;
        QTest::newRow("selected last") << 2 << 2 << 0;
        QTest::newRow("unselected") << 2 << 1 << 2;
    }

    void removeTakesTheEntryAndMovesTheSelection()
    {
        QFETCH(int, selectRow);
        QFETCH(int, removeRow);
        QFETCH(int, selectedRowAfter);
        auto store = threeWithKeys();
        const Providers before = store->providers();
        store->setSelectedID(before.at(selectRow).id);

        store->remove(before.at(removeRow).id);
        waitForKeychain(*store);

        Providers left = before;
        left.removeAt(removeRow);
        QCOMPARE(store->providers(), left);
        QCOMPARE(idsOf(storedList()), idsOf(left));
        QCOMPARE(store->selectedID(), before.at(selectedRowAfter).id);
        QCOMPARE(storedSelection().toString(), JsonRead::uuidString(before.at(selectedRowAfter).id));
        QCOMPARE(secretOf(before.at(removeRow).id), std::nullopt);
        // Only the removed provider loses its entry. With row 0 removed, the first one left is
        // "two" and must still have "key-two".
        QCOMPARE(secretOf(left.first().id), left.first().apiKey);
    }

    void removingTheOnlyProviderLeavesNoSelection()
    {
        auto store = makeStore();
        const Provider only = makeProvider(QStringLiteral("only"), QStringLiteral("sk-only"));
        store->add(only);
        // Called without waiting for the write that add() started, so the removal has to take
        // effect after it; otherwise the key would be left behind without a provider.
        store->remove(only.id);
        waitForKeychain(*store);

        QVERIFY(store->providers().isEmpty());
        QCOMPARE(store->selectedID(), std::nullopt);
        QVERIFY(!storedSelection().isValid());
        QCOMPARE(secretOf(only.id), std::nullopt);
    }

    void mergeReplacesInPlaceAndAppendsInOrder()
    {
        auto store = threeWithKeys();
        const Providers before = store->providers();
        Provider replaced = before.at(1);
        replaced.name = QStringLiteral("imported two");
        replaced.apiKey = QStringLiteral("sk-imported");
        Provider keyless = before.at(2);
        keyless.apiKey.clear();
        const Provider added1 = makeProvider(QStringLiteral("added 1"), QStringLiteral("sk-added"));
        const Provider added2 = makeProvider(QStringLiteral("added 2"));

        // New and known providers are mixed on purpose. Known ones keep their rows 1 and 2, and
        // new ones follow in batch order, giving one, replaced, keyless, added1, added2.
        store->merge({added1, replaced, keyless, added2});
        waitForKeychain(*store);

        // The keyless provider replaces the old one whole, so its key is empty in memory although
        // its keyring entry remains.
        QCOMPARE(store->providers(), (Providers {before.at(0), replaced, keyless, added1, added2}));
        QCOMPARE(idsOf(storedList()), idsOf(store->providers()));
        QCOMPARE(store->selectedID(), before.at(0).id);
        QCOMPARE(secretOf(replaced.id), replaced.apiKey);
        QCOMPARE(secretOf(added1.id), added1.apiKey);
        // An import without a key removes no stored key.
        QCOMPARE(secretOf(keyless.id), before.at(2).apiKey);
    }

    void mergeSelectsTheFirstWhenNothingIsSelected_data()
    {
        QTest::addColumn<bool>("emptyBatch");
        QTest::newRow("providers") << false;
        QTest::newRow("empty batch") << true;
    }

    void mergeSelectsTheFirstWhenNothingIsSelected()
    {
        QFETCH(bool, emptyBatch);
        auto store = makeStore();
        const Providers batch = emptyBatch
            ? Providers()
            : Providers {makeProvider(QStringLiteral("a")), makeProvider(QStringLiteral("b"))};
        store->merge(batch);
        // An empty batch offers nothing to select, so the selection stays at none and no first
        // element may be touched.
        QCOMPARE(store->selectedID(), emptyBatch ? std::nullopt : std::optional(batch.first().id));
        QCOMPARE(storedList(), batch);
    }

    void selectionIsWrittenOnEveryAssignment()
    {
        auto store = threeWithKeys();
        const QUuid third = store->providers().at(2).id;
        // Lower-case text is accepted, while the preferences receive the uuidString() form.
        store->setSelectedIDText(JsonRead::uuidString(third).toLower());
        QCOMPARE(store->selectedID(), third);
        QCOMPARE(storedSelection().toString(), JsonRead::uuidString(third));

        // A selection naming no provider is kept, but selected() gives none.
        const QUuid stranger = QUuid::createUuid();
        store->setSelectedID(stranger);
        QCOMPARE(store->selected(), std::nullopt);
        QCOMPARE(storedSelection().toString(), JsonRead::uuidString(stranger));
        // Assigning none removes the key instead of storing an empty value.
        store->setSelectedID(std::nullopt);
        QVERIFY(!storedSelection().isValid());
    }

    // Qt reports success for a truncated preferences file; the store must not.
    void aFailedPreferencesWriteIsReportedAndTheNextOneStoresEverything()
    {
        auto store = makeStore();
        store->add(makeProvider(QStringLiteral("small")));
        QCOMPARE(store->saveProblem(), QString());
        const QString file = preferences().fileName();
        const QByteArray before = TestHome::readFile(file);
        {
            // Files may grow to 64 bytes above the present size. The next provider has a name of
            // 4000 characters and a model built from it, so the new list cannot fit. The limit is
            // confined to this block so that the later save can succeed.
            const FileSizeLimit full(before.size() + 64);
            store->add(makeProvider(QString(4000, u'n')));
            // The selection written while the disk is full must not be lost either.
            store->setSelectedID(store->providers().last().id);
        }
        // The message has to name the file. Memory keeps both providers, and the old file must be
        // intact byte for byte, not cut short.
        QVERIFY2(store->saveProblem().contains(file), qPrintable(store->saveProblem()));
        QCOMPARE(store->providers().size(), 2);
        QCOMPARE(TestHome::readFile(file), before);

        // The provider is unchanged, yet update() still saves. That one save must carry everything
        // the failed writes left out: the second provider and the selection.
        store->update(store->providers().first());
        QCOMPARE(store->saveProblem(), QString());
        QCOMPARE(idsOf(storedList()), idsOf(store->providers()));
        QCOMPARE(storedSelection().toString(), JsonRead::uuidString(store->providers().last().id));
    }

    void preferencesFileIsOwnerOnly()
    {
        auto store = makeStore();
        store->add(makeProvider(QStringLiteral("x")));
        const QFileDevice::Permissions permissions = QFileInfo(preferences().fileName()).permissions();
        // Keeps only the read and write bits of group and others; none of them may be set, since
        // the file can hold keys that have not been moved yet.
        QCOMPARE(
            permissions
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
    }

    void listModelRoles()
    {
        auto store = makeStore();
        Provider provider = makeProvider(QStringLiteral("Anthropic"), QStringLiteral("sk-never-shown"));
        provider.wire = ProviderWire::anthropic;
        store->add(provider);
        const QModelIndex row = store->model()->index(0, 0);
        QCOMPARE(row.data(ProviderListModel::IdRole).toString(), JsonRead::uuidString(provider.id));
        QCOMPARE(row.data(ProviderListModel::NameRole).toString(), provider.name);
        QCOMPARE(row.data(ProviderListModel::WireRole).toString(), QStringLiteral("anthropic"));
        QCOMPARE(row.data(ProviderListModel::WireLabelRole).toString(), QStringLiteral("Anthropic"));
        QCOMPARE(row.data(ProviderListModel::CachedModelsRole).toStringList(), provider.cachedModels);
        QCOMPARE(row.data(ProviderListModel::HasKeyRole).toBool(), true);
        const QList<int> roles = store->model()->roleNames().keys();
        // Goes through each role the model offers, so a role added later is covered too. The view
        // may learn that a key exists through HasKeyRole, but not the key itself.
        for (int role : roles)
            QVERIFY(row.data(role).toString() != provider.apiKey);
        waitForKeychain(*store);
    }
};

// Runs with a QCoreApplication, which supplies the event loop that the keyring waits need without
// requiring a display. The moc include that follows is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestProviderStore)
#include "tst_providerstore.moc"
