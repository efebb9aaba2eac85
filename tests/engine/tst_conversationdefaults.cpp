/*
 * Drives a ConversationDefaultsController through typed text, from load to save, against a
 * provider seeded by StoreHarness. Both tests seed before makeStores and hand the controller its
 * store and provider id before load. Results are checked on the controller and the live store, and
 * in the first test also through a second ProviderStore and the raw settings value.
 */
#include "engine/conversationdefaultscontroller.h"
#include "model/providerstore.h"
#include "storeharness.h"

#include <QSettings>
#include <QTest>

// The settings window's editor of a provider's defaults for new conversations, over the real
// provider store, preferences and Secret Service.
class TestConversationDefaults : public QObject
{
    Q_OBJECT

    static Provider provider(ProviderWire wire)
    {
        Provider p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("p");
        p.wire = wire;
        p.baseURL = QStringLiteral("http://127.0.0.1:9/v1");
        p.apiKey = QStringLiteral("sk-kept");
        return p;
    }

private slots:
    // Runs once, before any test opens a store or the settings.
    void initTestCase() { StoreHarness::home(); }

    void savedDefaultsAreStoredWithTheProviderAndTheKeyStays()
    {
        StoreHarness harness;
        Provider anthropic = provider(ProviderWire::anthropic);
        // Set here because the test gives the controller no budget. A save that rebuilt the
        // parameters from the typed fields alone would lose it.
        anthropic.conversationDefaults.parameters.thinkingBudget = 2048;
        harness.seedProviders({anthropic});
        harness.makeStores();
        QVERIFY(harness.waitForKeychain());

        ConversationDefaultsController defaults;
        defaults.setStore(&harness.providers());
        // The id goes in without braces here and with them in the other test, so the controller
        // has to accept both forms.
        defaults.setProviderID(anthropic.id.toString(QUuid::WithoutBraces));
        defaults.load();
        QCOMPARE(defaults.systemPrompt(), QString());
        defaults.setSystemPrompt(QStringLiteral("Be brief."));
        defaults.setTopP(QStringLiteral("0.96"));
        defaults.setMaxTokens(QStringLiteral("3000"));
        QCOMPARE(defaults.problem(), QString());
        QVERIFY(defaults.save());
        QVERIFY(defaults.isSet());

        // A second store has only what was persisted, so these checks cannot pass on values left
        // in memory. The wait comes first because keychain jobs finish asynchronously.
        ProviderStore reread;
        QVERIFY(QTest::qWaitFor([&] { return reread.pendingKeychainJobs() == 0; }, 30000));
        const Provider stored = reread.providers().first();
        QCOMPARE(stored.apiKey, QStringLiteral("sk-kept"));
        QCOMPARE(stored.conversationDefaults.systemPrompt, QStringLiteral("Be brief."));
        QCOMPARE(stored.conversationDefaults.parameters.topP, std::optional(0.96));
        // The type is spelled out because std::optional(3000) would deduce int, and QCOMPARE wants
        // the same type on both sides.
        QCOMPARE(stored.conversationDefaults.parameters.maxTokens, std::optional<qint64>(3000));
        // What this editor does not show is kept.
        QCOMPARE(stored.conversationDefaults.parameters.thinkingBudget, std::optional<qint64>(2048));

        // Cleared, the key goes from the stored list, as it was before any was set.
        defaults.clear();
        // The unshown budget of 2048 has to go as well, or the defaults would not be empty.
        QVERIFY(defaults.save());
        QVERIFY(!defaults.isSet());
        // Read as raw bytes, since a parsed provider could look the same with an empty entry as
        // with none.
        const QByteArray list = QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
                                    .value(QStringLiteral("providers.v1"))
                                    .toByteArray();
        QVERIFY2(!list.contains("conversationDefaults"), list.constData());
    }

    void valuesTheWireRefusesAreNotSaved_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("maxTokens");
        QTest::addColumn<bool>("saves");
        // This row and the next use the same text, 1.5, so only the wire decides the outcome.
        QTest::newRow("anthropic takes up to 1") << ProviderWire::anthropic << "1.5"
                                                 << "" << false;
        QTest::newRow("openAI takes up to 2") << ProviderWire::openAI << "1.5"
                                              << "" << true;
        QTest::newRow("not a number") << ProviderWire::openAI << "warm"
                                      << "" << false;
        QTest::newRow("tokens not whole") << ProviderWire::openAI << ""
                                          << "10.5" << false;
    }

    void valuesTheWireRefusesAreNotSaved()
    {
        QFETCH(ProviderWire, wire);
        QFETCH(QString, temperature);
        QFETCH(QString, maxTokens);
        QFETCH(bool, saves);
        StoreHarness harness;
        const Provider chosen = provider(wire);
        harness.seedProviders({chosen});
        harness.makeStores();
        ConversationDefaultsController defaults;
        defaults.setStore(&harness.providers());
        defaults.setProviderID(chosen.id.toString());
        defaults.load();
        defaults.setTemperature(temperature);
        defaults.setMaxTokens(maxTokens);
        // One flag drives three checks. For 1.5 on anthropic, saves is false: a problem is
        // reported, save returns false and the stored defaults stay empty.
        QCOMPARE(defaults.problem().isEmpty(), saves);
        QCOMPARE(defaults.save(), saves);
        QCOMPARE(harness.providers().providers().first().conversationDefaults.isEmpty(), !saves);
        QVERIFY(harness.waitForKeychain());
    }
};

QTEST_GUILESS_MAIN(TestConversationDefaults)
#include "tst_conversationdefaults.moc"
