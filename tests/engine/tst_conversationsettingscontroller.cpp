/*
 * Checks the path from text typed into ConversationSettingsController to the conversation on disk.
 * Editor builds the chain: seeded stores, a ChatViewModel with the conversation open, and the
 * controller on top of both. The tests fill fields, compare problem() and the result of save(),
 * then call stored(), which flushes and rereads the file. A save goes through only with an open
 * conversation and no problem in the fields.
 */
#include "engine/chatviewmodel.h"
#include "engine/conversationsettingscontroller.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "storeharness.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

// Lets QVariant hold a ProviderWire, which is how test data columns are kept and fetched. It
// stands at global scope because it specialises a Qt template, which cannot be done inside the
// unnamed namespace below.
Q_DECLARE_METATYPE(ProviderWire)

namespace {

Provider provider(ProviderWire wire)
{
    Provider provider;
    provider.id = QUuid::createUuid();
    provider.name = wire == ProviderWire::openAI ? QStringLiteral("Compatible") : QStringLiteral("Messages");
    provider.wire = wire;
    provider.baseURL = QStringLiteral("http://127.0.0.1:9/v1");
    provider.model = QStringLiteral("m");
    return provider;
}

// The header's editor over the real stores, with a conversation open and a provider of the wire selected.
struct Editor
{
    // Members are destroyed in reverse order, so the stores and the network manager come first:
    // the chat and the controller are given pointers to them.
    StoreHarness harness;
    QNetworkAccessManager network;
    std::unique_ptr<ChatViewModel> chat;
    std::unique_ptr<ConversationSettingsController> controller;

    // The order matters: seed before the stores are made, select before activateSelected, and call
    // edit last, when the chat has a conversation and the controller has both stores to fill its
    // fields from.
    explicit Editor(ProviderWire wire)
    {
        harness.seedProviders({provider(wire)});
        // The 1000 is the conversation's time, which savesLoadsAndClears later expects to find
        // unchanged.
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("Open"), 1000)});
        harness.makeStores();
        harness.conversations().setSelectedID(harness.conversations().conversations().first().id);
        chat = std::make_unique<ChatViewModel>(&network);
        chat->setStore(&harness.conversations());
        chat->activateSelected();
        controller = std::make_unique<ConversationSettingsController>(chat.get());
        controller->setStore(&harness.providers());
        controller->setChats(&harness.conversations());
        controller->edit();
    }
    // The controller was built on a raw pointer to the chat, so it goes first. Both are reset by
    // hand because members outlive the destructor body, and the keychain wait should come after
    // they are gone but while the harness still exists.
    ~Editor()
    {
        controller.reset();
        chat.reset();
        harness.waitForKeychain();
    }

    // The open conversation as a fresh store reads it from the file.
    // As the file holds it once the store's saves are written.
    Conversation stored()
    {
        // Without the flush the file could still hold the state from before the save. The result
        // is returned by value because the rereading store ends with this function.
        harness.conversations().flush();
        ConversationStore reread(harness.conversations().filePath());
        return reread.conversations().first();
    }
};

} // namespace

class TestConversationSettingsController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { StoreHarness::home(); }

    void refusesWhatTheWireRefuses_data()
    {
        QTest::addColumn<ProviderWire>("wire");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("topP");
        QTest::addColumn<QString>("maxTokens");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QString>("problem"); // empty: saved

        const auto openAI = ProviderWire::openAI;
        const auto anthropic = ProviderWire::anthropic;
        QTest::newRow("all empty") << openAI << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
        // The spaces around 0.95 are deliberate: padding does not make a number invalid. 1.8 would
        // be refused on the anthropic wire.
        QTest::newRow("openAI in range") << openAI << "1.8"
                                         << " 0.95 "
                                         << "4000"
                                         << ""
                                         << "";
        QTest::newRow("openAI temperature over 2") << openAI << "2.1"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "Temperature must be between 0 and 2 for this provider.";
        QTest::newRow("anthropic temperature over 1") << anthropic << "1.5"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "Temperature must be between 0 and 1 for this provider.";
        QTest::newRow("negative temperature") << openAI << "-0.5"
                                              << ""
                                              << ""
                                              << ""
                                              << "Temperature must be between 0 and 2 for this provider.";
        // The decimal separator is a point whatever the user's locale, so 0,7 fails as a number
        // and never reaches the range check.
        QTest::newRow("temperature with a comma") << openAI << "0,7"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "Temperature must be a number, such as 0.7.";
        // Qt parses "nan" as a double, so the range check has to catch it, hence the range
        // message. Every ordered comparison with NaN is false: a test written as "below 0 or above
        // 2" would let it through, while "not (at least 0 and at most 2)" refuses it.
        QTest::newRow("temperature not a number") << openAI << "nan"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "Temperature must be between 0 and 2 for this provider.";
        QTest::newRow("top-p over 1") << anthropic << ""
                                      << "1.2"
                                      << ""
                                      << ""
                                      << "Top-p must be between 0 and 1.";
        // 0 is a whole number but too small, while 12.5 in the next row is not whole, so the two
        // get different messages.
        QTest::newRow("max tokens zero") << openAI << ""
                                         << ""
                                         << "0"
                                         << ""
                                         << "Maximum tokens must be a whole number of at least 1.";
        QTest::newRow("max tokens fractional") << openAI << ""
                                               << ""
                                               << "12.5"
                                               << ""
                                               << "Maximum tokens must be a whole number.";
        QTest::newRow("anthropic budget too small") << anthropic << ""
                                                    << ""
                                                    << ""
                                                    << "512"
                                                    << "The thinking budget must be at least 1024 tokens.";
        // The same 512 that the row above refuses: the minimum of 1024 holds for the anthropic
        // wire only.
        QTest::newRow("openAI ignores a small budget") << openAI << ""
                                                       << ""
                                                       << ""
                                                       << "512"
                                                       << "";
        // 0.5 alone is within this wire's 0 to 1. It is the budget beside it that makes it a
        // problem, so the fields have to be checked together.
        QTest::newRow("anthropic temperature beside thinking")
            << anthropic << "0.5"
            << ""
            << ""
            << "2048"
            << "With a thinking budget this provider takes no temperature other than 1.";
        // Likewise 0.9 is a valid top-p by itself and is refused only because a budget is set.
        QTest::newRow("anthropic low top-p beside thinking")
            << anthropic << ""
            << "0.9"
            << ""
            << "2048"
            << "With a thinking budget this provider takes a top-p of 0.95 or more.";
        // Both limits are inclusive: temperature exactly 1 and top-p exactly 0.95 pass beside a
        // budget of 2048.
        QTest::newRow("anthropic thinking with its sampling") << anthropic << "1"
                                                              << "0.95"
                                                              << ""
                                                              << "2048"
                                                              << "";
    }

    // A refused field keeps the stored settings as they were.
    void refusesWhatTheWireRefuses()
    {
        QFETCH(ProviderWire, wire);
        QFETCH(QString, temperature);
        QFETCH(QString, topP);
        QFETCH(QString, maxTokens);
        QFETCH(QString, budget);
        QFETCH(QString, problem);

        Editor editor(wire);
        ConversationSettingsController &c = *editor.controller;
        // The prompt is valid in every row, so finding it in the file or not shows that a save is
        // all or nothing: one bad number holds back the good prompt too.
        c.setSystemPrompt(QStringLiteral("Be brief."));
        c.setTemperature(temperature);
        c.setTopP(topP);
        c.setMaxTokens(maxTokens);
        c.setThinkingBudget(budget);
        QCOMPARE(c.problem(), problem);
        QCOMPARE(c.save(), problem.isEmpty());
        QCOMPARE(editor.stored().systemPrompt, problem.isEmpty() ? QStringLiteral("Be brief.") : QString());
        // In a refused row the prompt is still typed in, yet isSet must be false: it reports what
        // is stored, not what the fields hold. In the "all empty" row the prompt alone makes it
        // true.
        QCOMPARE(c.isSet(), problem.isEmpty());
    }

    void savesLoadsAndClears()
    {
        Editor editor(ProviderWire::openAI);
        ConversationSettingsController &c = *editor.controller;
        QVERIFY(c.available());
        QVERIFY(!c.isSet());
        // The spy has to exist before the save, as it records only signals emitted after its
        // creation.
        QSignalSpy marks(&c, &ConversationSettingsController::storedChanged);

        c.setSystemPrompt(QStringLiteral("Answer in French."));
        c.setTemperature(QStringLiteral("0.3"));
        c.setMaxTokens(QStringLiteral("800"));
        c.setEffortIndex(3);
        QVERIFY(c.save());
        QVERIFY(c.isSet());
        QVERIFY(!marks.isEmpty());
        const Conversation saved = editor.stored();
        QCOMPARE(saved.systemPrompt, QStringLiteral("Answer in French."));
        // Effort index 3 is stored as the word "high", and the two empty braces are values never
        // entered. The outer parentheses keep the macro from splitting its arguments at the commas
        // inside the braces.
        QCOMPARE(saved.parameters, (ConversationParameters {0.3, {}, 800, QStringLiteral("high"), {}}));
        // Settings are no message: the conversation keeps its place and time.
        QCOMPARE(saved.updatedAt.secondsSinceReference, 1000.0);

        // Opening again shows what is stored, whatever was typed since.
        c.setTemperature(QStringLiteral("1.9"));
        // 1.9 is in range for openAI, so nothing but this reload discards it. It was never saved,
        // and the field goes back to 0.3.
        c.edit();
        QCOMPARE(c.temperature(), QStringLiteral("0.3"));
        QCOMPARE(c.maxTokens(), QStringLiteral("800"));
        // A value that is not stored shows as empty text, not as 0.
        QCOMPARE(c.topP(), QString());
        QCOMPARE(c.effortIndex(), 3);

        // A prompt of white space is none; cleared fields store nothing.
        c.clear();
        // Set after clear so that white space is the only thing left to save. The save succeeds,
        // but no settings remain.
        c.setSystemPrompt(QStringLiteral("  \n"));
        QVERIFY(c.save());
        QVERIFY(!c.isSet());
        QVERIFY(editor.stored().settings().isEmpty());
        // The key is left out of the JSON altogether rather than written with an empty object.
        QVERIFY(!editor.stored().toJson().contains(QStringLiteral("parameters")));
    }

    void nothingOpenNothingSaved()
    {
        Editor editor(ProviderWire::openAI);
        // Closes the conversation in the chat while it stays in the store. The prompt typed next
        // is valid, so the refusal can come only from nothing being open, and the file must show
        // the conversation untouched.
        editor.chat->activate(std::nullopt);
        QVERIFY(!editor.controller->available());
        editor.controller->setSystemPrompt(QStringLiteral("x"));
        QVERIFY(!editor.controller->save());
        QCOMPARE(editor.stored().systemPrompt, QString());
    }
};

// Runs the tests under a QCoreApplication, which gives an event loop without needing a display.
// The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConversationSettingsController)
#include "tst_conversationsettingscontroller.moc"
