/*
 * Fetches model lists over HTTP from a local test server and checks both what is reported and what
 * is left in the provider store. The fixture sets the server's reply, seeds two providers and
 * waits for the keychain, so start() has to succeed before a fetch begins. Three tests then change
 * something while the reply is held back: they rename the provider, remove it, or destroy the
 * owner of the fetch. The remaining one lets the server answer with an error.
 */
#include "engine/modellistrefresh.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "storeharness.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An upper limit for a slow machine; a wait returns as soon as its signal or condition comes.
constexpr int waitMs = 20000;

QStringList threeModels()
{
    return {QStringLiteral("model-a"), QStringLiteral("model-b"), QStringLiteral("model-c")};
}

// Each call makes a new id, so two results can be compared by their fields but not by identity.
Provider other()
{
    return {QUuid::createUuid(),  QStringLiteral("other"),
            ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"),
            QStringLiteral("m"),  {QStringLiteral("other-cached")},
            QStringLiteral("key")};
}
} // namespace

// A model-list fetch against the real local server, kept in the real provider store.
class TestModelListRefresh : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are destroyed in reverse order, so the network manager goes before the stores
        // and the server.
        ProviderServer server;
        StoreHarness harness;
        QNetworkAccessManager network;
        Provider stored;

        // One provider for the server and one other, both in the store with their keys written.
        bool start(const ServerReply &reply)
        {
            server.setModelsReply(reply);
            stored = server.provider(ProviderWire::openAI);
            // A recognizable old list shows whether a fetch replaced it. The seeding order below
            // also matters, as one test reads the other provider at index 1.
            stored.cachedModels = {QStringLiteral("old")};
            harness.seedProviders({stored, other()});
            harness.makeStores();
            return harness.waitForKeychain();
        }
        ProviderStore &store() { return harness.providers(); }
        // Finds the provider by id and returns a copy, so a change to it needs update(). Call it
        // only while the provider is still in the store.
        Provider storedNow() { return store().providers().at(store().model()->indexOf(stored.id)); }
    };

private slots:
    void initTestCase() { StoreHarness::home(); }

    void theListReplacesOnlyTheCachedModelsOfTheProviderAsStoredThen()
    {
        Fixture fixture;
        QVERIFY(fixture.start(ServerReply::models(threeModels()).withDelay(50)));
        // Asked with fields that were never saved, as the settings editor does.
        Provider draft = fixture.stored;
        draft.name = QStringLiteral("draft");
        draft.apiKey = QStringLiteral("sk-draft");
        draft.cachedModels = {};

        QPointer<ModelListRefresh> refresh = new ModelListRefresh(&fixture.network, draft, &fixture.store());
        QStringList storedWhenReported;
        // Reads the store while the signal is being delivered, which proves that the list was
        // saved before it was reported. A read after the wait could not tell the order.
        connect(refresh, &ModelListRefresh::finished, this,
                [&](const QStringList &) { storedWhenReported = fixture.storedNow().cachedModels; });
        QSignalSpy finished(refresh, &ModelListRefresh::finished);
        QSignalSpy failed(refresh, &ModelListRefresh::failed);
        Provider renamed = fixture.storedNow();
        renamed.name = QStringLiteral("renamed meanwhile");
        fixture.store().update(renamed);

        QVERIFY(finished.wait(waitMs));
        QCOMPARE(finished.first().first().toStringList(), threeModels());
        QCOMPARE(storedWhenReported, threeModels());
        // Writing back the draft would leave the name "draft", and writing back the provider as it
        // was at the start would lose the rename.
        const Provider saved = fixture.storedNow();
        QCOMPARE(saved.name, QStringLiteral("renamed meanwhile"));
        QCOMPARE(saved.apiKey, fixture.stored.apiKey);
        QCOMPARE(saved.model, fixture.stored.model);
        QCOMPARE(fixture.store().providers().at(1).cachedModels, other().cachedModels);
        // The request used the unsaved key, although the stored key above is unchanged.
        QCOMPARE(fixture.server.requests().last().header("Authorization"), QByteArray("Bearer sk-draft"));
        // The fetch has no parent and deletes itself after reporting; this runs the event loop
        // until the QPointer is cleared.
        QTRY_VERIFY(!refresh);
        QCOMPARE(failed.size(), 0);
    }

    void aFailureIsReportedAndChangesNothing()
    {
        Fixture fixture;
        QVERIFY(fixture.start(ServerReply::status(500, "{}")));
        QPointer<ModelListRefresh> refresh = new ModelListRefresh(&fixture.network, fixture.stored, &fixture.store());
        QSignalSpy finished(refresh, &ModelListRefresh::finished);
        QSignalSpy failed(refresh, &ModelListRefresh::failed);

        QVERIFY(failed.wait(waitMs));
        QVERIFY(failed.first().first().toString().startsWith(QStringLiteral("Provider returned HTTP 500")));
        QCOMPARE(fixture.storedNow().cachedModels, QStringList {QStringLiteral("old")});
        QTRY_VERIFY(!refresh);
        // Checked once the object is gone, so a late success signal can no longer come.
        QCOMPARE(finished.size(), 0);
    }

    void aProviderRemovedMeanwhileIsNotBroughtBack()
    {
        Fixture fixture;
        QVERIFY(fixture.start(ServerReply::models(threeModels()).withDelay(50)));
        auto *refresh = new ModelListRefresh(&fixture.network, fixture.stored, &fixture.store());
        QSignalSpy finished(refresh, &ModelListRefresh::finished);
        fixture.store().remove(fixture.stored.id);

        // The list is still reported to the caller; what falls away is the saving, so one provider
        // remains.
        QVERIFY(finished.wait(waitMs));
        QCOMPARE(finished.first().first().toStringList(), threeModels());
        QCOMPARE(fixture.store().providers().size(), 1);
        QCOMPARE(fixture.store().providers().first().name, QStringLiteral("other"));
    }

    void goneWithItsParentBeforeTheListArrivesItSavesNothing()
    {
        Fixture fixture;
        // Longer than the wait below: only an abandoned fetch closes the connection in time.
        QVERIFY(fixture.start(ServerReply::models(threeModels()).withDelay(60000)));
        auto owner = std::make_unique<QObject>();
        new ModelListRefresh(&fixture.network, fixture.stored, &fixture.store(), owner.get());
        // The request must have reached the server first, or the count of 0 below would prove
        // nothing.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.server.openConnections(), 1, waitMs);

        // Deletes the fetch as a child of the owner, which is why no pointer to it was kept.
        owner.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.server.openConnections(), 0, waitMs);
        QCOMPARE(fixture.storedNow().cachedModels, QStringList {QStringLiteral("old")});
    }
};

QTEST_GUILESS_MAIN(TestModelListRefresh)
#include "tst_modellistrefresh.moc"
