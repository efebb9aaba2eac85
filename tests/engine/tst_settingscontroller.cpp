#include "apikeycases.h"
#include "engine/providereditorcontroller.h"
#include "engine/settingscontroller.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "storeharness.h"
#include "wirelines.h"

#include <QAbstractItemModelTester>
#include <QTcpServer>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Every call makes a new random id, so two providers with the same name still differ. The key
// defaults to a non-empty one; a test that needs a provider without a key passes QString().
Provider provider(const QString &name, const QString &key = QStringLiteral("key"))
{
    return {QUuid::createUuid(),
            name,
            ProviderWire::openAI,
            QStringLiteral("http://127.0.0.1:9/v1"),
            QStringLiteral("m"),
            {},
            key};
}

QStringList twelveModels()
{
    QStringList names;
    // Numbers are padded to two digits, so 7 gives "model-07" and 12 gives "model-12".
    // Alphabetical and numeric order are therefore the same, and comparisons hold whether or not
    // the list gets sorted on the way.
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("model-%1").arg(i, 2, 10, QLatin1Char('0')));
    return names;
}
} // namespace

// The settings window's behaviour without a window, over the real provider store and keyring.
class TestSettingsController : public QObject
{
    Q_OBJECT

    struct Settings
    {
        // Members are destroyed in reverse order, so the harness with its stores and the network
        // manager both outlive the controller that holds pointers to them.
        StoreHarness harness;
        QNetworkAccessManager network;
        std::unique_ptr<SettingsController> controller;

        // Call this after seeding, because the stores are made here. onShown() comes last, once
        // the store, chats and file chooser are set, since the initial selection is expected right
        // after it.
        void open()
        {
            harness.makeStores();
            controller = std::make_unique<SettingsController>(&network);
            controller->setStore(&harness.providers());
            controller->setChats(&harness.conversations());
            controller->setFileChooser(&harness.fileChooser());
            controller->onShown();
        }
        ProviderStore &store() { return harness.providers(); }
        // Dereferences the current editor, so it may be used only while a provider is selected.
        // Tests that expect no selection ask controller->editor() and compare it with nullptr.
        ProviderEditorController &editor() { return *controller->editor(); }
        // The controller goes first, so it no longer exists while waitForKeychain() lets
        // outstanding keyring jobs finish. Those jobs must end before the harness and its stores
        // are destroyed.
        ~Settings()
        {
            controller.reset();
            harness.waitForKeychain();
        }
    };

private slots:
    void initTestCase() { StoreHarness::home(); }

    void withoutProvidersNothingIsSelected()
    {
        Settings settings;
        settings.open();
        QCOMPARE(settings.controller->selection(), std::nullopt);
        QCOMPARE(settings.controller->editor(), nullptr);
        QVERIFY(!settings.controller->canRemove());
        settings.controller->removeSelected();
        QStringList names;
        for (const Provider &preset : Provider::presets())
            names.append(preset.name);
        QCOMPARE(settings.controller->presetNames(), names);
        // The menu's groups together hold every preset once, the local servers on their own.
        QCOMPARE(SettingsController::cloudPresets(), (QList<int> {0, 1, 2, 3, 7, 8, 9, 10, 11}));
        QCOMPARE(SettingsController::localPresets(), (QList<int> {4, 5, 6}));
    }

    // Wires the controller by hand instead of calling open(), because the chat provider has to be
    // set after the stores exist and before onShown() picks the selection. Chats and file chooser
    // are left unset, as selecting a provider needs neither.
    void openingSelectsTheChatProvider()
    {
        Settings settings;
        const Provider first = provider(QStringLiteral("first"));
        const Provider second = provider(QStringLiteral("second"));
        settings.harness.seedProviders({first, second});
        settings.harness.makeStores();
        settings.store().setSelectedID(second.id);
        settings.controller = std::make_unique<SettingsController>(&settings.network);
        settings.controller->setStore(&settings.store());
        settings.controller->onShown();
        QCOMPARE(settings.controller->selection(), second.id);
        QCOMPARE(settings.controller->selectedRow(), 1);
        QCOMPARE(settings.editor().name(), QStringLiteral("second"));
    }

    // A preset is a template: adding it copies its name and base URL but gives the copy an id of
    // its own and no key. Without new ids the second Groq could not be told from the first.
    void addingAPresetTwice()
    {
        Settings settings;
        settings.open();
        settings.controller->addPreset(0);
        settings.controller->addPreset(0);

        const Providers &providers = settings.store().providers();
        QCOMPARE(providers.size(), 2);
        QCOMPARE(providers.at(0).name, QStringLiteral("Groq"));
        QCOMPARE(providers.at(1).name, QStringLiteral("Groq"));
        QVERIFY(providers.at(0).id != providers.at(1).id);
        QVERIFY(providers.at(0).id != Provider::presets().at(0).id);
        QCOMPARE(providers.at(1).baseURL, Provider::presets().at(0).baseURL);
        QVERIFY(providers.at(1).apiKey.isEmpty());
        // The provider added last becomes the one being edited, while the chat provider stays the
        // first one added. Adding a provider in the settings must not switch the chats over to it.
        QCOMPARE(settings.controller->selection(), providers.at(1).id);
        QCOMPARE(settings.store().selectedID(), providers.at(0).id);
    }

    void removingTheSelectedProviderSelectsTheFirstLeft()
    {
        Settings settings;
        const Provider a = provider(QStringLiteral("a"));
        const Provider b = provider(QStringLiteral("b"));
        const Provider c = provider(QStringLiteral("c"));
        settings.harness.seedProviders({a, b, c});
        settings.open();
        // Rows count from 0, so this selects c. Removing c moves the selection to a, removing a
        // moves it to b, and removing b leaves an empty store with neither selection nor editor.
        settings.controller->select(2);

        settings.controller->removeSelected();
        QCOMPARE(settings.controller->selection(), a.id);
        QCOMPARE(settings.editor().providerID(), a.id);
        settings.controller->removeSelected();
        settings.controller->removeSelected();
        QVERIFY(settings.store().providers().isEmpty());
        QCOMPARE(settings.controller->selection(), std::nullopt);
        QCOMPARE(settings.controller->editor(), nullptr);
    }

    void saveWritesTheFieldsAsTypedAndShowsSavedUntilTheNextLoad()
    {
        Settings settings;
        // Stored without a key, so the "sk-new" found later can only have come from the editor.
        const Provider a = provider(QStringLiteral("a"), QString());
        const Provider b = provider(QStringLiteral("b"));
        settings.harness.seedProviders({a, b});
        settings.open();
        ProviderEditorController *editor = settings.controller->editor();
        QCOMPARE(editor->providerID(), a.id);

        // The surrounding spaces are deliberate. save() has to store name and URL exactly as
        // typed, so any trimming belongs where the values are used.
        editor->setName(QStringLiteral(" renamed "));
        // Index 1 stands for ProviderWire::anthropic, as the check on the saved provider shows;
        // the provider started as openAI.
        editor->setWireIndex(1);
        editor->setBaseURL(QStringLiteral(" http://127.0.0.1:1/v1 "));
        editor->setApiKey(QStringLiteral("sk-new"));
        // The setters change only the editor's own fields. The stored provider must still equal
        // the original in full until save() is called.
        QCOMPARE(settings.store().providers().at(0), a);
        editor->save();

        const Provider saved = settings.store().providers().at(0);
        QCOMPARE(saved.id, a.id);
        QCOMPARE(saved.name, QStringLiteral(" renamed "));
        QCOMPARE(saved.wire, ProviderWire::anthropic);
        QCOMPARE(saved.baseURL, QStringLiteral(" http://127.0.0.1:1/v1 "));
        QCOMPARE(saved.apiKey, QStringLiteral("sk-new"));
        QVERIFY(editor->savedNote());
        // Further typing leaves the saved note up, even though the field now differs from the
        // store.
        editor->setName(QStringLiteral("typing on"));
        QVERIFY(editor->savedNote());

        // Going to row 1 and back gives another editor for the same provider. It loads from the
        // store, so it shows the saved name instead of "typing on", and it starts without the
        // note. The old pointer is only compared, not read.
        settings.controller->select(1);
        settings.controller->select(0);
        QVERIFY(settings.controller->editor() != editor);
        QVERIFY(!settings.controller->editor()->savedNote());
        QCOMPARE(settings.controller->editor()->name(), QStringLiteral(" renamed "));
    }

    // Covers a save made before the keyring has answered. At that moment the key field is empty
    // only because the key is not known yet, and saving must not take that for a key the user
    // cleared.
    void aKeyStillBeingReadIsShownWhenItArrivesAndNotLostBySave()
    {
        Settings settings;
        const Provider stored = provider(QStringLiteral("a"), QStringLiteral("sk-stored"));
        settings.harness.seedProviders({stored});
        settings.harness.makeStores();
        // The first stores have to finish writing the key to the keyring, or the second ones made
        // by open() would have nothing to read back.
        QVERIFY(settings.harness.waitForKeychain());

        // A later run: the list comes from the preferences at once, the key from the keyring later.
        settings.open();
        ProviderEditorController &editor = settings.editor();
        editor.setName(QStringLiteral("renamed"));
        // Called before any wait, so the rename is saved while the key may still be on its way.
        // Both must survive: the new name in the store and the old key in the keyring.
        editor.save();
        QTRY_COMPARE(editor.apiKey(), QStringLiteral("sk-stored"));
        QVERIFY(settings.harness.waitForKeychain());
        QCOMPARE(settings.store().providers().first().apiKey, QStringLiteral("sk-stored"));
        QCOMPARE(settings.store().providers().first().name, QStringLiteral("renamed"));
        // A second save, now with the key shown in the field, has to keep it too.
        editor.save();
        QVERIFY(settings.harness.waitForKeychain());
        QCOMPARE(settings.store().providers().first().apiKey, QStringLiteral("sk-stored"));
    }

    void fetchNeedsAKeyAndABaseURL_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("error");
        // With both fields empty the message is about the key, which fixes the order of the two
        // checks: key first, then URL.
        QTest::newRow("both empty") << QString() << QString() << QStringLiteral("Paste your API key first.");
        // The line break in this key is a control character, yet the expected message is the one
        // for an empty key. Whitespace alone counts as no key before the characters are looked at.
        QTest::newRow("key of spaces") << QStringLiteral(" \n ") << QStringLiteral("http://x")
                                       << QStringLiteral("Paste your API key first.");
        QTest::newRow("URL of spaces") << QStringLiteral("k") << QStringLiteral("   ")
                                       << QStringLiteral("Set the Base URL first.");
    }

    void fetchNeedsAKeyAndABaseURL()
    {
        QFETCH(QString, key);
        QFETCH(QString, baseURL);
        QFETCH(QString, error);
        Settings settings;
        settings.harness.seedProviders({provider(QStringLiteral("a"))});
        settings.open();
        // The seeded provider has a usable key and URL; the row's values replace them in the
        // editor only, so the refusal depends on what is typed and not on what is stored.
        settings.editor().setApiKey(key);
        settings.editor().setBaseURL(baseURL);
        settings.editor().fetchModels();
        QCOMPARE(settings.editor().fetchError(), error);
        // Checked without waiting: a refused fetch ends before fetchModels() returns.
        QVERIFY(!settings.editor().isFetching());
    }

    void theKeySentUnencryptedWarning_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<bool>("warned");
        QTest::newRow("http to a remote host") << QStringLiteral("http://api.example.com/v1") << true;
        // Surrounding whitespace and the case of the scheme must not hide an unencrypted address.
        QTest::newRow("upper-case scheme, spaces") << QStringLiteral("  HTTP://10.0.0.2:8080/v1\n") << true;
        QTest::newRow("http to a remote IPv6 host") << QStringLiteral("http://[2001:db8::1]/v1") << true;
        QTest::newRow("a name that only starts like loopback")
            << QStringLiteral("http://127.0.0.1.example.com") << true;
        QTest::newRow("a name that only starts like localhost")
            << QStringLiteral("http://localhost.example.com") << true;
        QTest::newRow("https") << QStringLiteral("https://api.example.com/v1") << false;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:11434/v1") << false;
        QTest::newRow("LOCALHOST") << QStringLiteral("http://LOCALHOST/v1") << false;
        QTest::newRow("127.0.0.1") << QStringLiteral("http://127.0.0.1:8080/v1") << false;
        QTest::newRow("elsewhere in 127/8") << QStringLiteral("http://127.45.6.7/v1") << false;
        QTest::newRow("::1") << QStringLiteral("http://[::1]:8080/v1") << false;
        // Without a host there is nowhere to send the key, so an empty or half-typed URL gives no
        // warning.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no host") << QStringLiteral("http:///v1") << false;
    }

    // The rule, and the editor's warning following the field as it is typed.
    void theKeySentUnencryptedWarning()
    {
        QFETCH(QString, baseURL);
        QFETCH(bool, warned);
        QCOMPARE(ProviderEditorController::sendsKeyUnencrypted(baseURL), warned);

        // Built with null pointers and a random id: setting the URL and working out the warning
        // need nothing beyond the editor itself.
        ProviderEditorController editor(nullptr, QUuid::createUuid(), nullptr);
        // Starts from an https address, so the warning is off beforehand and every row is a real
        // change of the field, which must emit baseURLChanged exactly once.
        editor.setBaseURL(QStringLiteral("https://secure.example.com"));
        QVERIFY(!editor.keySentUnencrypted());
        QSignalSpy changed(&editor, &ProviderEditorController::baseURLChanged);
        editor.setBaseURL(baseURL);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(editor.keySentUnencrypted(), warned);
    }

    void aFetchFillsTheChooseMenuAndOnlyTheCachedModelsAreStored()
    {
        ProviderServer server;
        server.setModelsReply(ServerReply::models(twelveModels()));
        Settings settings;
        settings.harness.seedProviders({server.provider(ProviderWire::openAI)});
        settings.open();
        ProviderEditorController &editor = settings.editor();
        // Left unsaved on purpose. The fetch writes to the store while this edit is pending, and
        // the edit must not be written along with the model list.
        editor.setName(QStringLiteral("unsaved name"));

        editor.fetchModels();
        // The reply is handled by the event loop, so the fetch is still running when fetchModels()
        // returns; QTRY_VERIFY then runs the loop until it ends.
        QVERIFY(editor.isFetching());
        QTRY_VERIFY(!editor.isFetching());
        QCOMPARE(editor.fetchedModels(), twelveModels());
        QCOMPARE(editor.chooseLabel(), QStringLiteral("Choose (12)"));
        QCOMPARE(editor.fetchError(), QString());
        const Provider stored = settings.store().providers().first();
        QCOMPARE(stored.cachedModels, twelveModels());
        QCOMPARE(stored.name, server.provider(ProviderWire::openAI).name);

        // Choosing a model fills the field like typing does. The store keeps "test-model" because
        // save() is not called.
        editor.chooseModel(QStringLiteral("model-07"));
        QCOMPARE(editor.model(), QStringLiteral("model-07"));
        QCOMPARE(settings.store().providers().first().model, QStringLiteral("test-model"));
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer test-key"));
    }

    void anEmptyListOrAFailureIsReportedUnderTheFetchRow()
    {
        ProviderServer server;
        server.setModelsReply(ServerReply::models({}));
        Settings settings;
        Provider stored = server.provider(ProviderWire::openAI);
        // An old list is stored first to show that a successful but empty reply replaces it,
        // rather than leaving models the provider no longer offers.
        stored.cachedModels = {QStringLiteral("old")};
        settings.harness.seedProviders({stored});
        settings.open();

        settings.editor().fetchModels();
        QTRY_VERIFY(!settings.editor().isFetching());
        QCOMPARE(settings.editor().fetchError(), QStringLiteral("No models returned."));
        QVERIFY(settings.editor().fetchedModels().isEmpty());
        QVERIFY(settings.store().providers().first().cachedModels.isEmpty());

        server.setModelsReply(ServerReply::status(500, "{}"));
        settings.editor().fetchModels();
        // Starting a new fetch clears the earlier error at once, before the reply is in.
        QCOMPARE(settings.editor().fetchError(), QString());
        QTRY_VERIFY(!settings.editor().isFetching());
        QVERIFY(settings.editor().fetchError().startsWith(QStringLiteral("Provider returned HTTP 500")));
    }

    // A local server's preset needs no key anywhere: no mark, no warning for its http address,
    // and the list is fetched without a key header.
    void aLocalServerIsUsedWithoutAKey()
    {
        ProviderServer server;
        server.setModelsReply(ServerReply::models({QStringLiteral("llama3")}));
        Settings settings;
        settings.open();
        settings.controller->addPreset(int(SettingsController::localPresets().first()));
        ProviderEditorController &editor = settings.editor();
        QVERIFY(editor.noKey());
        QCOMPARE(editor.baseURL(), QStringLiteral("http://localhost:11434/v1"));
        QCOMPARE(editor.model(), QString());
        QVERIFY(settings.store().model()->index(0, 0).data(ProviderListModel::HasKeyRole).toBool());
        editor.setBaseURL(QStringLiteral("http://192.0.2.10:11434/v1"));
        QVERIFY(!editor.keySentUnencrypted());
        editor.setNoKey(false);
        QVERIFY(editor.keySentUnencrypted());
        editor.setNoKey(true);

        editor.setBaseURL(server.baseUrl());
        editor.fetchModels();
        QTRY_VERIFY(!editor.isFetching());
        QCOMPARE(editor.fetchError(), QString());
        QCOMPARE(editor.fetchedModels(), QStringList {QStringLiteral("llama3")});
        QVERIFY(!server.requests().last().hasHeader("Authorization"));
        editor.save();
        QVERIFY(settings.store().providers().first().noKey);
    }

    // Headers, prices and the proxy are saved only when every row can be used; blank rows are
    // dropped, and the next load shows what was saved.
    void headersPricesAndProxyAreSavedOnlyWhenUsable()
    {
        Settings settings;
        const Provider stored = provider(QStringLiteral("a"));
        settings.harness.seedProviders({stored});
        settings.open();
        ProviderEditorController &editor = settings.editor();
        EditableRowsModel *headers = editor.headers();
        EditableRowsModel *prices = editor.prices();
        QAbstractItemModelTester headerTester(headers, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester priceTester(prices, QAbstractItemModelTester::FailureReportingMode::QtTest);

        const auto refused = [&](const QString &why) {
            editor.save();
            QVERIFY2(editor.saveError().contains(why), qPrintable(editor.saveError()));
            QVERIFY(!editor.savedNote());
            QCOMPARE(settings.store().providers().first(), stored);
        };
        headers->appendRow();
        headers->setCell(0, QStringLiteral("name"), QStringLiteral("Authorization"));
        headers->setCell(0, QStringLiteral("value"), QStringLiteral("Bearer other"));
        QVERIFY(!headers->index(0).data(headers->roleNames().key("problem")).toString().isEmpty());
        refused(QStringLiteral("Authorization"));
        headers->setCell(0, QStringLiteral("name"), QStringLiteral(" X-Title "));
        headers->appendRow(); // left blank
        prices->appendRow();
        prices->setCell(0, QStringLiteral("modelName"), QStringLiteral("m"));
        prices->setCell(0, QStringLiteral("input"), QStringLiteral("cheap"));
        refused(QStringLiteral("cheap"));
        prices->setCell(0, QStringLiteral("input"), QStringLiteral("0.15"));
        prices->setCell(0, QStringLiteral("output"), QStringLiteral("0.6"));
        editor.setProxy(QStringLiteral("127.0.0.1:3128"));
        QVERIFY(!editor.proxyProblem().isEmpty());
        refused(QStringLiteral("http://host:port"));
        editor.setProxy(QStringLiteral("http://127.0.0.1:3128"));

        editor.save();
        QCOMPARE(editor.saveError(), QString());
        const Provider saved = settings.store().providers().first();
        QCOMPARE(saved.headers, (ExtraHeaders {{QStringLiteral("X-Title"), QStringLiteral("Bearer other")}}));
        QCOMPARE(saved.prices, (ModelPrices {{QStringLiteral("m"), {0.15, 0.6}}}));
        QCOMPARE(saved.proxy, QStringLiteral("http://127.0.0.1:3128"));
        QCOMPARE(saved.apiKey, stored.apiKey);

        editor.load();
        QCOMPARE(headers->rows(), (QList<QStringList> {{QStringLiteral("X-Title"), QStringLiteral("Bearer other")}}));
        QCOMPARE(prices->rows(),
                 (QList<QStringList> {{QStringLiteral("m"), QStringLiteral("0.15"), QStringLiteral("0.6")}}));
    }

    // The field never shows a stored proxy's password; saving keeps the credentials while it
    // names the same proxy and takes new ones when typed.
    void aProxysCredentialsStayOutOfTheField()
    {
        Settings settings;
        Provider stored = provider(QStringLiteral("a"));
        stored.proxy = QStringLiteral("http://me:s3cret@127.0.0.1:3128");
        settings.harness.seedProviders({stored});
        settings.open();
        QVERIFY(settings.harness.waitForKeychain());
        ProviderEditorController &editor = settings.editor();
        editor.load();
        QCOMPARE(editor.proxy(), QStringLiteral("http://127.0.0.1:3128"));
        QVERIFY(editor.proxyCredentialsKept());

        const auto savedProxy = [&](const QString &typed) {
            editor.setProxy(typed);
            editor.save();
            return settings.store().providers().first().proxy;
        };
        editor.setName(QStringLiteral("renamed"));
        editor.save();
        QCOMPARE(settings.store().providers().first().proxy, stored.proxy);
        QCOMPARE(savedProxy(QStringLiteral(" http://127.0.0.1:3128/ ")), stored.proxy);
        QCOMPARE(savedProxy(QStringLiteral("http://you:new@127.0.0.1:3128")),
                 QStringLiteral("http://you:new@127.0.0.1:3128"));
        QVERIFY(!editor.proxyCredentialsKept());
        QCOMPARE(savedProxy(QStringLiteral("socks5://127.0.0.1:3128")), QStringLiteral("socks5://127.0.0.1:3128"));
        QCOMPARE(savedProxy(QString()), QString());
    }

    void theConnectionTest_data()
    {
        QTest::addColumn<QString>("models"); // "list", "401", "none" (404 there), "refused"
        QTest::addColumn<bool>("noKey");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("result"); // a pattern
        QTest::newRow("a list") << "list" << false << true << "^Connected in \\d+ ms — 3 models$";
        QTest::newRow("a list without a key") << "list" << true << true << "^Connected in \\d+ ms — 3 models$";
        QTest::newRow("no list: a chat instead") << "none" << false << true << "^Connected in \\d+ ms$";
        QTest::newRow("401") << "401" << false << false << "^Provider returned HTTP 401: \\{\"error\":\"bad key\"\\}$";
        QTest::newRow("refused") << "refused" << false << false << ".";
    }

    // The outcome in plain words, as a send would put a failure.
    void theConnectionTest()
    {
        QFETCH(QString, models);
        QFETCH(bool, noKey);
        QFETCH(bool, succeeded);
        QFETCH(QString, result);
        ProviderServer server;
        if (models == QLatin1String("list"))
            server.setModelsReply(ServerReply::models({"a", "b", "c"}));
        else if (models == QLatin1String("401"))
            server.setModelsReply(ServerReply::status(401, "{\"error\":\"bad key\"}"));
        server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hi"})));
        Provider stored = server.provider(ProviderWire::openAI, noKey ? QString() : QStringLiteral("k"));
        stored.noKey = noKey;
        QTcpServer closed;
        if (models == QLatin1String("refused")) {
            closed.listen(QHostAddress::LocalHost);
            stored.baseURL = QStringLiteral("http://127.0.0.1:%1/v1").arg(closed.serverPort());
            closed.close();
        }
        Settings settings;
        settings.harness.seedProviders({stored});
        settings.open();
        ConnectionTest *test = settings.editor().connectionTest();
        settings.editor().testConnection();
        QVERIFY(test->running());
        QTRY_VERIFY_WITH_TIMEOUT(!test->running(), 30000);
        QCOMPARE(test->succeeded(), succeeded);
        QVERIFY2(QRegularExpression(result).match(test->resultText()).hasMatch(), qPrintable(test->resultText()));
        for (const RecordedRequest &request : server.requests()) {
            QCOMPARE(request.hasHeader("Authorization"), !noKey);
            if (request.method == "POST")
                QCOMPARE(request.json().value("max_tokens").toInt(), 1);
        }
    }

    void aKeyWithControlCharactersIsNeitherSavedNorSent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("sendable");
        // The same key cases are used for the import tests, so the settings and a backup file are
        // held to one rule. The flag tells the test which outcome to expect.
        for (const ApiKeyCases::Case &c : ApiKeyCases::refused())
            QTest::newRow(c.name) << c.key << false;
        for (const ApiKeyCases::Case &c : ApiKeyCases::accepted())
            QTest::newRow(c.name) << c.key << true;
    }

    // Save refuses the whole form and says why; a fetch with that key sends nothing.
    void aKeyWithControlCharactersIsNeitherSavedNorSent()
    {
        QFETCH(QString, key);
        QFETCH(bool, sendable);
        ProviderServer server;
        server.setModelsReply(ServerReply::models({QStringLiteral("m1")}));
        Settings settings;
        const Provider stored = server.provider(ProviderWire::openAI, QStringLiteral("sk-stored"));
        settings.harness.seedProviders({stored});
        settings.open();
        ProviderEditorController &editor = settings.editor();
        // The rename is harmless by itself. It is there to show that a refused key blocks the
        // other fields too: the stored provider must stay equal to the original, old name
        // included.
        editor.setName(QStringLiteral("renamed"));
        editor.setApiKey(key);
        editor.save();
        if (sendable) {
            QVERIFY(editor.savedNote());
            QCOMPARE(editor.saveError(), QString());
            QCOMPARE(settings.store().providers().first().apiKey, key);
            return;
        }
        QCOMPARE(editor.saveError(),
                 QStringLiteral("The API key contains control characters (such as a line break) and was not saved. "
                                "Paste the key alone."));
        QVERIFY(!editor.savedNote());
        QCOMPARE(settings.store().providers().first(), stored);

        // The editor still holds the refused key. The fetch has to stop before any request goes
        // out, which the server's empty request list confirms; the message differs from that of
        // save() because nothing was to be saved.
        editor.fetchModels();
        QCOMPARE(
            editor.fetchError(),
            QStringLiteral("The API key contains control characters (such as a line break). Paste the key alone."));
        QVERIFY(!editor.isFetching());
        QCOMPARE(server.requests().size(), 0);

        // The form stays usable after a refusal: with a proper key the next save clears the error
        // and also stores the rename that was held back.
        editor.setApiKey(QStringLiteral("sk-fixed"));
        editor.save();
        QCOMPARE(editor.saveError(), QString());
        QVERIFY(editor.savedNote());
        QCOMPARE(settings.store().providers().first().apiKey, QStringLiteral("sk-fixed"));
        QCOMPARE(settings.store().providers().first().name, QStringLiteral("renamed"));
    }

    void aFetchThatEndsAfterItsEditorStillStoresTheList()
    {
        ProviderServer server;
        // The 100 ms delay keeps the reply outstanding while the test moves to another provider.
        server.setModelsReply(ServerReply::models(twelveModels()).withDelay(100));
        Settings settings;
        Provider first = server.provider(ProviderWire::openAI);
        settings.harness.seedProviders({first, provider(QStringLiteral("other"))});
        settings.open();

        settings.editor().fetchModels();
        settings.controller->select(1);
        QCOMPARE(settings.editor().providerID(), settings.store().providers().at(1).id);
        // The list goes to the provider the fetch was started for, not to the one selected when
        // the reply arrives. The editor now open belongs to the other provider and must stay
        // empty.
        QTRY_COMPARE(settings.store().providers().first().cachedModels, twelveModels());
        QVERIFY(settings.editor().fetchedModels().isEmpty());
    }

    void backupNotes()
    {
        Settings settings;
        settings.harness.seedProviders({provider(QStringLiteral("a"))});
        settings.open();
        // An export is refused while keys are still being read, so the keyring must have answered
        // before the first one.
        QVERIFY(settings.harness.waitForKeychain());
        const QString path = StoreHarness::home().path() + QStringLiteral("/backup.json");

        // No answer means the user cancelled. That leaves the note as it was: empty here, and
        // "Config exported." after the later cancel.
        settings.harness.fileChooser().answer = std::nullopt;
        settings.controller->exportConfig();
        QCOMPARE(settings.controller->backupNote(), QString());

        settings.harness.fileChooser().answer = path;
        settings.controller->exportConfig();
        QCOMPARE(settings.controller->backupNote(), QStringLiteral("Config exported."));
        settings.harness.fileChooser().answer = std::nullopt;
        settings.controller->exportConfig();
        QCOMPARE(settings.controller->backupNote(), QStringLiteral("Config exported."));

        // Moves the selection to the new provider, away from the chat provider. The import must
        // bring it back to the store's selectedID, which is checked below.
        settings.controller->addPreset(1);
        settings.harness.fileChooser().answer = path;
        settings.controller->importConfig();
        QCOMPARE(settings.controller->backupNote(), QStringLiteral("Config imported."));
        QCOMPARE(settings.controller->selection(), settings.store().selectedID());

        QFile broken(StoreHarness::home().path() + QStringLiteral("/broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Valid JSON, but an array where a backup needs an object, so the import fails on the
        // content and not on reading the file.
        broken.write("[]");
        broken.close();
        settings.harness.fileChooser().answer = broken.fileName();
        settings.controller->importConfig();
        QVERIFY(settings.controller->backupNote().startsWith(QStringLiteral("Import failed: ")));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsController)
#include "tst_settingscontroller.moc"
