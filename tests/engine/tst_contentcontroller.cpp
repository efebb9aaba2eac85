/*
 * Drives a ContentController and its chat, header, sidebar and scroll parts through real stores,
 * and checks what they report and what ends up on disk. Apart from the token sum cases, a test
 * makes its own Window, seeds conversations or providers, and then calls open(), which builds the
 * stores and wires the controller to them. Seeding comes before open() because opening selects and
 * shows a conversation from what was seeded. After that a test acts on the controller or directly
 * on a store and reads the result from the other side. Delays are stepped by hand through
 * SteppedTiming, while background reads and network replies run in real time and are awaited with
 * the QTRY macros.
 */
#include "engine/chatviewmodel.h"
#include "engine/contentcontroller.h"
#include "engine/headercontroller.h"
#include "engine/scrollcontroller.h"
#include "engine/sidebarcontroller.h"
#include "export/conversationexporter.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "recordingscrollhandle.h"
#include "steppedtiming.h"
#include "storeharness.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// An empty count stands for one the provider did not report, which the token rows below keep apart
// from a reported zero.
ChatMessage reply(std::optional<qint64> prompt, std::optional<qint64> completion, std::optional<qint64> total)
{
    return ChatMessage::make(ChatRole::assistant, QStringLiteral("answer"), TokenUsage {prompt, completion, total});
}

// A new id is made on each call, so two providers with the same model stay distinct and a test
// must keep the returned value to compare ids. The values are positional and have to follow the
// order Provider expects. The address is on the local machine; tests that need real replies take
// their provider from ProviderServer instead.
Provider provider(const QString &name, const QString &model = {}, const QStringList &cached = {})
{
    return {QUuid::createUuid(),  name, ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"), model, cached,
            QStringLiteral("key")};
}
} // namespace

// The main window's behaviour without a window: the stores are real, time is stepped.
class TestContentController : public QObject
{
    Q_OBJECT

    struct Window
    {
        // Members are destroyed in reverse order, so the controller goes before the network, the
        // timing and the stores it was given pointers to. Moving the controller above them would
        // leave it with dangling pointers during teardown.
        StoreHarness harness;
        SteppedTiming time;
        QNetworkAccessManager network;
        std::unique_ptr<ContentController> controller;
        // Null until open() has run. It is a plain pointer to an object built with the controller
        // as its argument, and Window does not delete it.
        RecordingScrollHandle *handle = nullptr;

        // The default loads the history before returning, which is why most tests can compare
        // messages right after open(). With inBackground the caller has to wait for isLoaded()
        // first.
        void open(ConversationStore::Loading loading = ConversationStore::Loading::whole)
        {
            harness.makeStores(loading);
            controller = std::make_unique<ContentController>(&network, time.timing());
            controller->setStore(&harness.providers());
            controller->setChats(&harness.conversations());
            controller->setFileChooser(&harness.fileChooser());
            // The recording handle is in place before onShown(), so scroll requests made by the
            // very first activation would be recorded too.
            handle = new RecordingScrollHandle(controller.get());
            controller->scroll()->setProxy(handle);
            controller->onShown();
        }
        // Both accessors dereference the controller and are valid only after open().
        ChatViewModel &chat() { return *controller->chat(); }
        HeaderController &header() { return *controller->header(); }
    };

private slots:
    // QtTest runs this before the first test function, so home() has been called once before a
    // store is made.
    void initTestCase() { StoreHarness::home(); }

    // The window's store reads the history after the window is up: the newest conversation
    // opens, and a history that could not be read is announced, once the file has been read.
    void aHistoryReadInTheBackgroundReachesTheWindow_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << true;
        QTest::newRow("unreadable") << false;
    }

    void aHistoryReadInTheBackgroundReachesTheWindow()
    {
        QFETCH(bool, readable);
        Window window;
        // It is passed second to seedConversations() and still has to be the one that opens, so a
        // window that merely took the first seeded entry would not pass.
        const Conversation newest = StoreHarness::conversation(
            QStringLiteral("newest"), 20, {ChatMessage::make(ChatRole::user, QStringLiteral("hi"))});
        window.harness.seedConversations({StoreHarness::conversation(QStringLiteral("older"), 10), newest});
        if (!readable) {
            // Overwrites the seeded file with JSON that breaks off after two characters. This has
            // to come after seeding and before open(), which starts the read.
            QVERIFY(TestHome::writeFile(StoreHarness::home().conversationsPath(), "[{"));
            // Expected messages must be registered before they are printed. QtTest also fails the
            // test if one of them never arrives, so these two lines check that the damaged file
            // was both reported and moved.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Conversations file .* is unreadable")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Moved the unreadable")));
        }
        window.open(ConversationStore::Loading::inBackground);

        // The wait keeps the event loop running so the background read can deliver its result. The
        // checks after it do not wait again, so the window must already be up to date when
        // isLoaded() is seen to be true.
        QTRY_VERIFY_WITH_TIMEOUT(window.harness.conversations().isLoaded(), 30000);
        if (readable) {
            QCOMPARE(window.chat().conversationID(), std::optional(newest.id));
            QCOMPARE(window.chat().messages(), newest.messages);
            QCOMPARE(window.controller->windowTitle(), QStringLiteral("newest — Orvane"));
            QCOMPARE(window.controller->historyNotice(), QString());
        } else {
            // The notice has to name the place the damaged file was moved to, so the user can find
            // it. The whole notice is printed if the check fails.
            QVERIFY2(window.controller->historyNotice().contains(window.harness.conversations().movedAsidePath()),
                     qPrintable(window.controller->historyNotice()));
        }
    }

    // Another program (here a second store on the same file) continues the open conversation:
    // the window shows its new messages once the change is noticed.
    void theOpenConversationChangedElsewhereIsShownAgain()
    {
        Window window;
        const Conversation open = StoreHarness::conversation(QStringLiteral("open"), 20,
                                                             {ChatMessage::make(ChatRole::user, QStringLiteral("hi"))});
        window.harness.seedConversations({open});
        window.open();
        QCOMPARE(window.chat().messages(), open.messages);

        ChatMessages continued = open.messages;
        continued.append(ChatMessage::make(ChatRole::assistant, QStringLiteral("from elsewhere")));
        {
            // The second store lives only inside this block and is gone before the wait begins. No
            // flush() is called, so the change has to be in the file by the time the store is
            // destroyed.
            ConversationStore elsewhere(window.harness.conversations().filePath());
            elsewhere.updateMessages(open.id, continued);
        }
        QTRY_COMPARE_WITH_TIMEOUT(window.chat().messages(), continued, 30000);
        QCOMPARE(window.chat().conversationID(), std::optional(open.id));
    }

    // Told once per run of failed saves, not on every change; a save that works ends the run.
    void aSaveProblemIsShownOncePerRunOfFailedSaves()
    {
        Window window;
        window.harness.seedConversations({StoreHarness::conversation(QStringLiteral("kept"), 10)});
        window.open();
        ConversationStore &chats = window.harness.conversations();
        const QString file = chats.filePath();
        // Puts a directory where the file was, so that a save to this path fails. QFile::remove()
        // returns false when there is no file, so a successful block() also shows that a file
        // existed just before.
        const auto block = [&] { return QFile::remove(file) && QDir().mkpath(file); };
        QCOMPARE(window.controller->saveProblem(), QString());

        QVERIFY(block());
        // The new chat gives the store something to save, and flush() makes the attempt happen
        // now, so the problem can be read on the next line without waiting.
        window.controller->newChat();
        chats.flush();
        const QString shown = window.controller->saveProblem();
        // The fixed words take 41 characters and the colon with its space 2 more, 43 in all. A
        // size above file.size() + 44 therefore means that at least two characters of reason
        // follow the path.
        QVERIFY2(
            shown.startsWith(QStringLiteral("Your conversations could not be saved to ") + file + QStringLiteral(": "))
                && shown.size() > file.size() + 44,
            qPrintable(shown));
        window.controller->dismissSaveProblem();
        QCOMPARE(window.controller->saveProblem(), QString());
        // The directory still blocks the path, so this is a second failure in the same run, and
        // the dismissed message must not come back.
        window.controller->newChat();
        chats.flush();
        QCOMPARE(window.controller->saveProblem(), QString());

        // With the directory gone the next save can succeed. The rename supplies the change to be
        // written, and that save ends the run of failures.
        QVERIFY(QDir(file).removeRecursively());
        chats.rename(chats.conversations().first().id, QStringLiteral("saved"));
        chats.flush();
        QCOMPARE(window.controller->saveProblem(), QString());
        // Succeeds only if the save above really wrote the file again. The failure that follows
        // starts a new run and must show the same text as the first one.
        QVERIFY(block());
        window.controller->newChat();
        chats.flush();
        QCOMPARE(window.controller->saveProblem(), shown);
        QVERIFY(QDir(file).removeRecursively());
    }

    void showingOpensTheSelectedConversation()
    {
        Window window;
        const Conversation older = StoreHarness::conversation(QStringLiteral("older"), 10);
        const Conversation newer = StoreHarness::conversation(
            QStringLiteral("newer"), 20, {ChatMessage::make(ChatRole::user, QStringLiteral("hello"))});
        window.harness.seedConversations({older, newer});
        window.open();

        QCOMPARE(window.chat().messages(), newer.messages);
        QCOMPARE(window.chat().store(), &window.harness.conversations());
        // The first activation runs before the stream-end handler is installed.
        window.time.runDue();
        // Showing the window must not ask for a scroll, in contrast to the switch between
        // conversations tested next.
        QVERIFY(window.handle->requests.isEmpty());
    }

    void switchingScrollsOnceAnimatedAndFocusesTheComposerLater()
    {
        Window window;
        const Conversation first = StoreHarness::conversation(QStringLiteral("first"), 20);
        const Conversation second = StoreHarness::conversation(
            QStringLiteral("second"), 10, {ChatMessage::make(ChatRole::user, QStringLiteral("hi"))});
        window.harness.seedConversations({first, second});
        window.open();

        // The selection is changed in the store, not through the controller. The chat must follow
        // at once, before any stepped time passes, while focus and scrolling come later.
        window.harness.conversations().setSelectedID(second.id);
        QCOMPARE(window.chat().messages(), second.messages);
        QVERIFY(!window.controller->isInputFocused());

        window.time.runOneTurn();
        // The stream end that the activation triggers wins; the switch's own passes stop.
        QCOMPARE(window.handle->requests, (QList<QPair<QString, bool>> {{ScrollController::bottomAnchorId(), true}}));
        // Pins the focus delay from both sides: at 99 ms the composer is still without focus, and
        // one millisecond later, at 100 ms, it has it.
        window.time.advance(99ms);
        QVERIFY(!window.controller->isInputFocused());
        window.time.advance(1ms);
        QVERIFY(window.controller->isInputFocused());
        // A further second gives leftover scroll passes the chance to run. The count staying at
        // one shows that they were stopped and not just late.
        window.time.advance(1s);
        QCOMPARE(window.handle->requests.size(), 1);
        QVERIFY(!window.controller->scroll()->contentChangeInProgress());
    }

    // Someone moving through the list with the arrow keys keeps the focus there; the deletion
    // from the list can be undone until the undo period ends.
    void theListKeepsItsFocusAndADeletionCanBeUndoneForAWhile()
    {
        Window window;
        const Conversation first = StoreHarness::conversation(QStringLiteral("first"), 20);
        const Conversation second = StoreHarness::conversation(QStringLiteral("second"), 10);
        window.harness.seedConversations({first, second});
        window.open();
        SidebarController &sidebar = *window.controller->sidebar();

        sidebar.setListFocused(true);
        // Moves from "first" at row 0 to "second" at row 1. The second that follows is far longer
        // than the 100 ms after which an ordinary switch focuses the composer, so the focus really
        // stays with the list.
        sidebar.selectAdjacent(1);
        window.time.advance(1s);
        QVERIFY(!window.controller->isInputFocused());

        sidebar.removeSelected();
        QCOMPARE(window.harness.conversations().conversations().size(), 1);
        QCOMPARE(sidebar.undoNote(), QStringLiteral("Deleted “second”"));
        // One millisecond before the period ends the note is still there, and at the exact end it
        // is gone. The undoRemove() after that must do nothing, so the list stays at one
        // conversation.
        window.time.advance(SidebarController::undoPeriod - 1ms);
        QCOMPARE(sidebar.undoNote(), QStringLiteral("Deleted “second”"));
        window.time.advance(1ms);
        QCOMPARE(sidebar.undoNote(), QString());
        sidebar.undoRemove();
        QCOMPARE(window.harness.conversations().conversations().size(), 1);

        // A second deletion ends the first one's chance; Undo brings back the second.
        sidebar.setListFocused(false);
        // The new chat goes to the top, giving "New Chat" at row 0 and "first" at row 1. Removing
        // row 1 and then row 0 therefore deletes "first" before "New Chat".
        window.harness.conversations().newChat(std::nullopt);
        sidebar.remove(1);
        window.time.advance(SidebarController::undoPeriod / 2);
        sidebar.remove(0);
        // A full period has now passed since the first deletion but only half of one since the
        // second. The note still showing proves that the second deletion started its own period
        // and did not inherit the remaining half.
        window.time.advance(SidebarController::undoPeriod / 2);
        QVERIFY(!sidebar.undoNote().isEmpty());
        sidebar.undoRemove();
        QCOMPARE(window.harness.conversations().conversations().size(), 1);
        QCOMPARE(window.harness.conversations().conversations().first().title, QStringLiteral("New Chat"));
        QCOMPARE(window.harness.conversations().selected()->title, QStringLiteral("New Chat"));
    }

    void aNewerSwitchMakesThePendingSequenceStale()
    {
        Window window;
        const Conversation a = StoreHarness::conversation(QStringLiteral("a"), 30);
        const Conversation b = StoreHarness::conversation(QStringLiteral("b"), 20);
        const Conversation c = StoreHarness::conversation(QStringLiteral("c"), 10);
        window.harness.seedConversations({a, b, c});
        window.open();

        // No time passes between the two selections, so the work scheduled for b is still pending
        // when c is chosen. If it were not dropped, the recorded requests would number more than
        // one.
        window.harness.conversations().setSelectedID(b.id);
        window.harness.conversations().setSelectedID(c.id);
        window.time.advance(1s);
        QCOMPARE(window.chat().conversationID(), c.id);
        QCOMPARE(window.handle->requests.size(), 1);
    }

    void deletingTheOpenConversationOpensTheNextOne()
    {
        Window window;
        const Conversation a = StoreHarness::conversation(QStringLiteral("a"), 20,
                                                          {ChatMessage::make(ChatRole::user, QStringLiteral("in a"))});
        const Conversation b = StoreHarness::conversation(QStringLiteral("b"), 10,
                                                          {ChatMessage::make(ChatRole::user, QStringLiteral("in b"))});
        window.harness.seedConversations({a, b});
        window.open();

        // Row 0 is removed twice: first a, after which b moves up to row 0 and opens, then b. With
        // nothing left the chat has to lose its id and its messages as well.
        window.controller->sidebar()->remove(0);
        QCOMPARE(window.chat().conversationID(), b.id);
        QCOMPARE(window.chat().messages(), b.messages);
        window.controller->sidebar()->remove(0);
        QCOMPARE(window.chat().conversationID(), std::nullopt);
        QVERIFY(window.chat().messages().isEmpty());
    }

    void newChatBindsTheSelectedProviderOrNone()
    {
        Window window;
        window.open();
        window.controller->newChat();
        QCOMPARE(window.harness.conversations().conversations().size(), 1);
        QCOMPARE(window.harness.conversations().selected()->providerID, std::nullopt);

        const Provider chosen = provider(QStringLiteral("p"));
        // No selection is made here, yet the next chat must carry this provider's id, so adding
        // the first provider also selects it.
        window.harness.providers().add(chosen);
        window.controller->newChat();
        QCOMPARE(window.harness.conversations().conversations().size(), 2);
        QCOMPARE(window.harness.conversations().selected()->providerID, chosen.id);
        // The provider has a key, so the keychain work is awaited before the Window and its
        // harness are destroyed.
        QVERIFY(window.harness.waitForKeychain());
    }

    void newChatStartsWithTheSelectedProvidersDefaults()
    {
        Window window;
        Provider plain = provider(QStringLiteral("plain"));
        Provider preset = provider(QStringLiteral("preset"));
        preset.conversationDefaults.systemPrompt = QStringLiteral("Answer in French.");
        preset.conversationDefaults.parameters.temperature = 0.3;
        window.harness.seedProviders({plain, preset});
        window.open();
        QVERIFY(window.harness.waitForKeychain());

        window.harness.providers().setSelectedID(preset.id);
        window.controller->newChat();
        QCOMPARE(window.harness.conversations().selected()->settings(), preset.conversationDefaults);
        // The first send of a window without a conversation starts one the same way.
        window.harness.conversations().remove(*window.harness.conversations().selectedID());
        window.harness.conversations().setSelectedID(std::nullopt);
        window.chat().setInput(QStringLiteral("hello"));
        window.controller->send();
        QCOMPARE(window.harness.conversations().selected()->settings(), preset.conversationDefaults);
        // Ends the reply that send() started before the selection moves to the other provider. The
        // plain provider's chat must then have empty settings, so nothing carries over from the
        // preset.
        window.chat().stop();

        window.harness.providers().setSelectedID(plain.id);
        window.controller->newChat();
        QVERIFY(window.harness.conversations().selected()->settings().isEmpty());
    }

    void sendWithoutAConversationCreatesOneAndAsksForAProvider()
    {
        Window window;
        window.open();
        window.chat().setInput(QStringLiteral("hello"));
        // With no provider the send cannot go out, but the conversation is still created and
        // selected. The typed text stays in the input, so the user can choose a provider and send
        // it again.
        window.controller->send();

        QCOMPARE(window.harness.conversations().conversations().size(), 1);
        QCOMPARE(window.chat().conversationID(), window.harness.conversations().selectedID());
        QCOMPARE(window.chat().errorText(), ChatViewModel::noProviderText());
        QCOMPARE(window.chat().input(), QStringLiteral("hello"));
    }

    void renameKeepsItsTargetWhenTheSelectionMoves()
    {
        Window window;
        const Conversation a = StoreHarness::conversation(QStringLiteral("a"), 20);
        const Conversation b = StoreHarness::conversation(QStringLiteral("b"), 10);
        window.harness.seedConversations({a, b});
        window.open();
        SidebarController &sidebar = *window.controller->sidebar();

        // The target is fixed here as row 1. Selecting row 0 before the commit must not redirect
        // the new title, and the spaces around the text are trimmed when it is stored.
        sidebar.beginRename(1);
        QVERIFY(sidebar.renaming());
        QCOMPARE(sidebar.renameText(), QStringLiteral("b"));
        sidebar.select(0);
        sidebar.setRenameText(QStringLiteral("  renamed  "));
        sidebar.commitRename();
        QVERIFY(!sidebar.renaming());
        QCOMPARE(window.harness.conversations().conversations().at(1).title, QStringLiteral("renamed"));
        QCOMPARE(window.harness.conversations().conversations().at(0).title, QStringLiteral("a"));

        sidebar.beginRename(0);
        sidebar.setRenameText(QStringLiteral("ignored"));
        sidebar.cancelRename();
        QCOMPARE(window.harness.conversations().conversations().at(0).title, QStringLiteral("a"));
    }

    void tokenTotal_data()
    {
        QTest::addColumn<ChatMessages>("messages");
        QTest::addColumn<std::optional<qint64>>("total");
        const auto user = ChatMessage::make(ChatRole::user, QStringLiteral("q"));
        QTest::newRow("no usage") << ChatMessages {user} << std::optional<qint64>();
        // A reported total wins over the parts: the first reply counts 40, not 1 + 2 = 3, and 40 +
        // 2 gives 42. The user message has no usage and adds nothing.
        QTest::newRow("reported totals") << ChatMessages {user, reply(1, 2, 40), reply({}, {}, 2)}
                                         << std::optional<qint64>(42);
        // Without a total the parts are added, and an unreported part counts as zero: 12 + 0 and 0
        // + 30 make 42.
        QTest::newRow("prompt and completion")
            << ChatMessages {reply(12, {}, {}), reply({}, 30, {})} << std::optional<qint64>(42);
        QTest::newRow("a zero total still counts")
            << ChatMessages {reply({}, {}, 0), reply(5, 5, {})} << std::optional<qint64>(10);
        // A sum of 0 gives no total at all, so the result does not tell "nothing reported" from
        // "zero reported".
        QTest::newRow("sum not positive")
            << ChatMessages {reply({}, {}, 0), reply({}, {}, {})} << std::optional<qint64>();
        // The sum is -5 + 3 = -2, which is not positive, so there is no total. Skipping the
        // negative reply would give 3 and fail this row.
        QTest::newRow("negative totals") << ChatMessages {reply({}, {}, -5), reply(3, {}, {})}
                                         << std::optional<qint64>();
    }

    void tokenTotal()
    {
        QFETCH(ChatMessages, messages);
        QFETCH(std::optional<qint64>, total);
        QCOMPARE(HeaderController::conversationTokenTotal(messages), total);
    }

    void tokenTotalTextAndExportFollowTheOpenConversation()
    {
        Window window;
        const Conversation empty = StoreHarness::conversation(QStringLiteral("empty"), 20);
        const Conversation used = StoreHarness::conversation(QStringLiteral("used"), 10, {reply(12, 30, {})});
        window.harness.seedConversations({empty, used});
        window.open();
        QCOMPARE(window.header().tokenTotalText(), QString());
        QVERIFY(!window.header().canExport());

        // The spy is created after open(), so it sees just the signals caused by the switch. The
        // text then follows from the parts of the one reply, 12 + 30 = 42.
        QSignalSpy totals(&window.header(), &HeaderController::tokenTotalChanged);
        window.harness.conversations().setSelectedID(used.id);
        QVERIFY(!totals.isEmpty());
        QCOMPARE(window.header().tokenTotalText(), QStringLiteral("42 tokens"));
        QVERIFY(window.header().canExport());
    }

    void modelLabelAndMenu_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty model") << QString() << QStringLiteral("Choose model");
        // Two spaces are not treated as an empty model, so neither trimming nor the "Choose model"
        // text may apply here.
        QTest::newRow("spaces shown as they are") << QStringLiteral("  ") << QStringLiteral("  ");
        QTest::newRow("a model not in the list") << QStringLiteral("other") << QStringLiteral("other");
    }

    void modelLabelAndMenu()
    {
        QFETCH(QString, model);
        QFETCH(QString, label);
        Window window;
        const Provider chosen = provider(QStringLiteral("p"), model, {QStringLiteral("a"), QStringLiteral("b")});
        window.harness.seedProviders({chosen});
        window.open();
        QCOMPARE(window.header().modelLabel(), label);
        // The list must hold exactly the cached models, so a chosen model that is not among them
        // is shown as the label but not added to the menu.
        QCOMPARE(window.header().modelList(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(window.harness.waitForKeychain());
    }

    void noProviderSelectedDisablesTheModelMenu()
    {
        Window window;
        window.open();
        QVERIFY(!window.header().hasSelectedProvider());
        QCOMPARE(window.header().modelLabel(), QStringLiteral("Choose model"));
        QCOMPARE(window.header().selectedProviderName(), QString());
        QVERIFY(window.header().modelList().isEmpty());
        // Both calls must be harmless without a provider. The fetch must not even start, because
        // nothing would be there to file its result under.
        window.header().selectModel(QStringLiteral("x"));
        window.header().fetchModels();
        QVERIFY(!window.header().fetchingModels());
    }

    void selectModelWritesTheSelectedProvidersModel()
    {
        Window window;
        // Both providers start with the same model, so a write that reached the wrong one, or
        // both, shows up in the comparison below.
        const Provider first = provider(QStringLiteral("first"), QStringLiteral("a"));
        const Provider second = provider(QStringLiteral("second"), QStringLiteral("a"));
        window.harness.seedProviders({first, second});
        window.open();
        QSignalSpy selectionChanged(&window.header(), &HeaderController::selectedProviderChanged);
        window.header().selectProviderAt(1);
        QCOMPARE(window.harness.providers().selectedID(), second.id);
        QVERIFY(!selectionChanged.isEmpty());
        QCOMPARE(window.header().selectedProviderName(), QStringLiteral("second"));
        window.header().selectModel(QStringLiteral("b"));
        QCOMPARE(window.harness.providers().providers().at(1).model, QStringLiteral("b"));
        QCOMPARE(window.harness.providers().providers().at(0).model, QStringLiteral("a"));
        QCOMPARE(window.header().modelLabel(), QStringLiteral("b"));
        QCOMPARE(window.harness.providers().selectedID(), second.id);
        QVERIFY(window.harness.waitForKeychain());
    }

    void fetchedModelsAreFiledUnderTheProviderTheFetchStartedFor()
    {
        ProviderServer server;
        QStringList names;
        for (int i = 1; i <= 12; ++i)
            names.append(QStringLiteral("model-%1").arg(i));
        // The delay keeps the reply on its way long enough for the selection to move to the second
        // provider while the fetch is running.
        server.setModelsReply(ServerReply::models(names).withDelay(50));

        Window window;
        Provider first = server.provider(ProviderWire::openAI);
        first.name = QStringLiteral("first");
        const Provider second = provider(QStringLiteral("second"), {}, {QStringLiteral("cached")});
        window.harness.seedProviders({first, second});
        window.open();

        // The transcript's error is not the header's to clear.
        window.chat().setErrorText(QStringLiteral("old problem"));
        window.header().fetchModels();
        QVERIFY(window.header().fetchingModels());
        QCOMPARE(window.chat().errorText(), QStringLiteral("old problem"));
        window.header().selectProviderAt(1);

        QTRY_VERIFY(!window.header().fetchingModels());
        // The reply came while "second" was selected, yet its list is unchanged and the 12 names
        // are stored with "first". The chosen model of "first" stays as it was, since a fetch
        // fills the list without picking from it.
        QCOMPARE(window.header().modelList(), (QStringList {QStringLiteral("cached")}));
        QCOMPARE(window.harness.providers().providers().at(0).cachedModels.size(), 12);
        QCOMPARE(window.harness.providers().providers().at(0).model, first.model);
        window.header().selectProviderAt(0);
        QCOMPARE(window.header().modelList().size(), 12);
        QVERIFY(window.harness.waitForKeychain());
    }

    // Beside the header, where the user pressed refresh; the transcript stays as it was.
    void aFailedFetchReportsBesideTheHeaderAndChangesNothing()
    {
        ProviderServer server;
        server.setModelsReply(ServerReply::status(401, "{\"error\":\"bad key\"}"));
        Window window;
        Provider chosen = server.provider(ProviderWire::openAI);
        // A model list from before the failure, which the 401 reply must neither empty nor
        // replace.
        chosen.cachedModels = {QStringLiteral("kept")};
        window.harness.seedProviders({chosen});
        window.open();

        window.header().fetchModels();
        QTRY_VERIFY(!window.header().fetchingModels());
        QVERIFY(window.header().notice().startsWith(QStringLiteral("Provider returned HTTP 401")));
        QVERIFY(window.header().noticeIsError());
        QCOMPARE(window.chat().errorText(), QString());
        QCOMPARE(window.header().modelList(), (QStringList {QStringLiteral("kept")}));

        // The next refresh starts without the old report; dismissing clears it as well.
        server.setModelsReply(ServerReply::models({QStringLiteral("fresh")}).withDelay(50));
        window.header().fetchModels();
        QCOMPARE(window.header().notice(), QString());
        QTRY_VERIFY(!window.header().fetchingModels());
        QCOMPARE(window.header().notice(), QString());
        server.setModelsReply(ServerReply::status(500, "down"));
        window.header().fetchModels();
        QTRY_VERIFY(!window.header().fetchingModels());
        QVERIFY(!window.header().notice().isEmpty());
        window.header().dismissNotice();
        QCOMPARE(window.header().notice(), QString());
        QVERIFY(window.harness.waitForKeychain());
    }

    void exportWritesTheTranscriptAsShown()
    {
        Window window;
        const Conversation shown = StoreHarness::conversation(
            QStringLiteral("Trip / plan"), 10, {ChatMessage::make(ChatRole::user, QStringLiteral("where to?"))});
        window.harness.seedConversations({shown});
        window.open();
        const QString path = StoreHarness::home().path() + QStringLiteral("/out.md");
        // The harness's chooser returns this answer in place of a dialog and records what it was
        // asked, including the proposed name.
        window.harness.fileChooser().answer = path;

        window.header().exportCurrent();
        QCOMPARE(window.harness.fileChooser().saveRequests.size(), 1);
        // The slash would separate directories in a path, so "Trip / plan" is proposed as "Trip -
        // plan.md".
        QCOMPARE(window.harness.fileChooser().saveRequests.first().proposedName, QStringLiteral("Trip - plan.md"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("## You\n\nwhere to?"));
        QCOMPARE(window.header().notice(), QStringLiteral("Exported to out.md"));
        QVERIFY(!window.header().noticeIsError());
        QCOMPARE(window.chat().errorText(), QString());

        // The directory does not exist, so the file cannot be created and the export has to report
        // an error.
        window.harness.fileChooser().answer = StoreHarness::home().path() + QStringLiteral("/missing/dir/out.md");
        window.header().exportCurrent();
        QVERIFY(window.header().notice().startsWith(QStringLiteral("Export failed: ")));
        QVERIFY(window.header().noticeIsError());
        QCOMPARE(window.chat().errorText(), QString());

        // A cancelled dialog reports nothing.
        window.harness.fileChooser().answer = std::nullopt;
        window.header().exportCurrent();
        // The notice is empty although the export before this one failed, so a cancelled export
        // also clears the earlier report.
        QCOMPARE(window.header().notice(), QString());
    }

    // What the transcript shows (a reply still arriving included), under the selected provider.
    void exportTakesTheShownMessagesAndTheSelectedProvider()
    {
        Window window;
        const Conversation stored = StoreHarness::conversation(
            QStringLiteral("plan"), 10, {ChatMessage::make(ChatRole::user, QStringLiteral("where to?"))});
        window.harness.seedConversations({stored});
        window.harness.seedProviders({provider(QStringLiteral("Selected"), QStringLiteral("selected-model"))});
        window.open();
        Conversation shown = stored;
        shown.messages.append(ChatMessage::make(ChatRole::assistant, QStringLiteral("partial")));
        // Puts the longer conversation into the chat alone; the store keeps the single message.
        // The export can contain "partial" only if it reads from the chat.
        window.chat().activate(shown);
        const QString path = StoreHarness::home().path() + QStringLiteral("/shown.md");
        window.harness.fileChooser().answer = path;

        window.header().exportCurrent();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared byte for byte, so the heading data must come from the
        // selected provider. The stored conversation, checked afterwards, must not gain the
        // partial reply.
        QCOMPARE(file.readAll(),
                 ConversationExporter::markdown(shown, QStringLiteral("Selected"), QStringLiteral("selected-model"))
                     .toUtf8());
        QCOMPARE(window.harness.conversations().selected()->messages, stored.messages);
        QVERIFY(window.harness.waitForKeychain());
    }
};

// Creates a QCoreApplication, which gives the tests an event loop for signals and network replies
// without needing a display. The include below it is required because a class with Q_OBJECT is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestContentController)
#include "tst_contentcontroller.moc"
