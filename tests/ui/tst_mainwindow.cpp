#include "engine/contentcontroller.h"
#include "engine/sidebarcontroller.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "windowharness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
Provider provider(const QString &name, const QString &model, const QStringList &cached)
{
    return {QUuid::createUuid(),  name, ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"), model, cached,
            QStringLiteral("key")};
}

bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// Opens a popup menu by clicking `opener` and waits until it is open.
bool openMenu(WindowHarness &harness, const QString &opener, const QString &menu,
              Qt::MouseButton button = Qt::LeftButton)
{
    WindowHarness::click(harness.item(opener), button);
    return QTest::qWaitFor([&] {
        QObject *popup = harness.find(menu);
        return popup && popup->property("opened").toBool();
    });
}
} // namespace

// The main window as the user meets it: real QML, real stores, clicks and keys.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowHarness::home(); }

    void withoutProvidersTheWindowInvitesToOpenSettings()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("kept"), 10)});
        QVERIFY(harness.start());
        QVERIFY(harness.mainWindow()->minimumWidth() >= 760);
        QVERIFY(harness.mainWindow()->minimumHeight() >= 480);

        QVERIFY(shown(harness.item(QStringLiteral("emptyProvidersView"))));
        QVERIFY(!shown(harness.item(QStringLiteral("headerView"))));
        QCOMPARE(harness.item(QStringLiteral("conversationList"))->property("count").toInt(), 1);

        WindowHarness::click(harness.item(QStringLiteral("openSettingsButton")));
        QQuickWindow *settings = harness.settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isVisible());
        QCOMPARE(settings->size(), QSize(580, 520));
        QCOMPARE(settings->minimumSize(), settings->maximumSize());
        QVERIFY(shown(harness.item(QStringLiteral("noProviderPlaceholder"), settings)));
        QVERIFY(!harness.item(QStringLiteral("removeProviderButton"), settings)->isEnabled());
    }

    void aFailedSaveShowsADismissableBanner()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        QQuickItem *banner = harness.item(QStringLiteral("saveProblemBanner"));
        QVERIFY(banner && !banner->isVisible());
        const QString file = harness.conversations().filePath();
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));

        QTest::keyClick(harness.mainWindow(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(banner->isVisible());
        QQuickItem *text = harness.item(QStringLiteral("bannerText"));
        QVERIFY(text->property("text").toString().startsWith(QStringLiteral("Your conversations could not be saved to ")
                                                             + file + QStringLiteral(": ")));
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));

        WindowHarness::click(harness.item(QStringLiteral("bannerDismissButton")));
        QTRY_VERIFY(!banner->isVisible());
        QVERIFY(QDir(file).removeRecursively());
    }

    void newChatWithoutAProvider()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        QTest::keyClick(harness.mainWindow(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(harness.conversations().conversations().size(), 1);
        const auto created = harness.conversations().selected();
        QVERIFY(created);
        QCOMPARE(created->title, QStringLiteral("New Chat"));
        QCOMPARE(created->providerID, std::nullopt);

        QQuickItem *button = harness.item(QStringLiteral("newChatButton"));
        QCOMPARE(button->property("text").toString(), QStringLiteral("New chat (Ctrl+N)"));
        WindowHarness::click(button);
        QCOMPARE(harness.conversations().conversations().size(), 2);
        QCOMPARE(harness.conversations().selectedID(), harness.conversations().conversations().first().id);
    }

    void renameAndDeleteFromTheRowMenu()
    {
        WindowHarness harness;
        const Conversation first = StoreHarness::conversation(QStringLiteral("first"), 20);
        const Conversation second = StoreHarness::conversation(QStringLiteral("second"), 10);
        harness.seedConversations({first, second});
        QVERIFY(harness.start());

        QVERIFY(
            openMenu(harness, QStringLiteral("conversationRow1"), QStringLiteral("conversationMenu"), Qt::RightButton));
        WindowHarness::click(harness.item(QStringLiteral("renameItem")));
        QQuickItem *dialog = harness.item(QStringLiteral("renameField"));
        QTRY_VERIFY(shown(dialog));
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("second"));
        QTRY_VERIFY(dialog->hasActiveFocus());
        QTest::keyClick(harness.mainWindow(), Qt::Key_A, Qt::ControlModifier);
        WindowHarness::type(dialog, QStringLiteral("  plans  "));
        WindowHarness::click(harness.item(QStringLiteral("renameConfirmButton")));
        QTRY_VERIFY(!shown(dialog));
        QCOMPARE(harness.conversations().conversations().at(1).title, QStringLiteral("plans"));

        // Escape dismisses the prompt without renaming, and it opens again afterwards.
        QVERIFY(
            openMenu(harness, QStringLiteral("conversationRow0"), QStringLiteral("conversationMenu"), Qt::RightButton));
        WindowHarness::click(harness.item(QStringLiteral("renameItem")));
        QTRY_VERIFY(shown(dialog));
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("first"));
        QTRY_VERIFY(dialog->hasActiveFocus());
        WindowHarness::type(dialog, QStringLiteral("x"));
        QTest::keyClick(harness.mainWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!shown(dialog));
        QCOMPARE(harness.conversations().conversations().at(0).title, QStringLiteral("first"));
        QVERIFY(!harness.controller<ContentController>(QStringLiteral("contentController"))->sidebar()->renaming());
        QVERIFY(
            openMenu(harness, QStringLiteral("conversationRow0"), QStringLiteral("conversationMenu"), Qt::RightButton));
        WindowHarness::click(harness.item(QStringLiteral("renameItem")));
        QTRY_VERIFY(shown(dialog));
        // Escape goes to whatever has focus: the prompt only once it took it.
        QTRY_VERIFY(dialog->hasActiveFocus());
        QTest::keyClick(harness.mainWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!shown(dialog));

        // Delete asks nothing.
        QVERIFY(
            openMenu(harness, QStringLiteral("conversationRow0"), QStringLiteral("conversationMenu"), Qt::RightButton));
        WindowHarness::click(harness.item(QStringLiteral("deleteItem")));
        QCOMPARE(harness.conversations().conversations().size(), 1);
        QCOMPARE(harness.conversations().conversations().first().id, second.id);
        QCOMPARE(harness.conversations().selectedID(), second.id);
    }

    void theModelMenuWritesTheProvidersModel()
    {
        WindowHarness harness;
        const Provider chosen = provider(QStringLiteral("Groq"), QStringLiteral("alpha"),
                                         {QStringLiteral("alpha"), QStringLiteral("beta")});
        harness.seedProviders({chosen, provider(QStringLiteral("bare"), {}, {})});
        QVERIFY(harness.start());
        QVERIFY(shown(harness.item(QStringLiteral("headerView"))));
        QCOMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(), QStringLiteral("alpha"));

        QVERIFY(openMenu(harness, QStringLiteral("modelMenuButton"), QStringLiteral("modelMenu")));
        QVERIFY(!shown(harness.item(QStringLiteral("noModelsItem"))));
        WindowHarness::click(harness.item(QStringLiteral("modelItem:beta")));
        QCOMPARE(harness.providers().providers().first().model, QStringLiteral("beta"));
        QTRY_COMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(), QStringLiteral("beta"));
        QTRY_VERIFY(!harness.find(QStringLiteral("modelMenu"))->property("visible").toBool());

        harness.providers().setSelectedID(harness.providers().providers().at(1).id);
        QCOMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(),
                 QStringLiteral("Choose model"));
        QVERIFY(openMenu(harness, QStringLiteral("modelMenuButton"), QStringLiteral("modelMenu")));
        QQuickItem *placeholder = harness.item(QStringLiteral("noModelsItem"));
        QVERIFY(shown(placeholder));
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("No models loaded — tap the refresh button"));
        QVERIFY(harness.waitForKeychain());
    }

    void tokenTotalAndExportFollowTheOpenConversation()
    {
        WindowHarness harness;
        const Conversation empty = StoreHarness::conversation(QStringLiteral("empty"), 20);
        const Conversation used = StoreHarness::conversation(
            QStringLiteral("used"), 10,
            {ChatMessage::make(ChatRole::user, QStringLiteral("q")),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("a"), TokenUsage {12, 30, {}})});
        harness.seedConversations({empty, used});
        harness.seedProviders({provider(QStringLiteral("p"), QStringLiteral("m"), {})});
        QVERIFY(harness.start());

        QQuickItem *exportButton = harness.item(QStringLiteral("exportButton"));
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(!shown(harness.item(QStringLiteral("tokenTotal"))));

        WindowHarness::click(harness.item(QStringLiteral("conversationRow1")));
        QCOMPARE(harness.conversations().selectedID(), used.id);
        QVERIFY(shown(harness.item(QStringLiteral("tokenTotal"))));
        QCOMPARE(harness.item(QStringLiteral("tokenTotal"))->property("text").toString(), QStringLiteral("42 tokens"));
        QVERIFY(exportButton->isEnabled());

        const QString path = WindowHarness::home().path() + QStringLiteral("/used.md");
        harness.fileChooser().answer = path;
        WindowHarness::click(exportButton);
        QVERIFY(QFile::exists(path));
        QVERIFY(harness.waitForKeychain());
    }

    // The header's popover edits the open conversation's settings; what the provider would refuse
    // cannot be saved, and a conversation with settings shows the mark.
    void conversationSettingsFromTheHeader()
    {
        WindowHarness harness;
        const Conversation open = StoreHarness::conversation(QStringLiteral("open"), 10);
        harness.seedConversations({open});
        harness.seedProviders({provider(QStringLiteral("p"), QStringLiteral("m"), {})});
        QVERIFY(harness.start());
        harness.conversations().setSelectedID(open.id);
        QTRY_VERIFY(harness.item(QStringLiteral("conversationSettingsButton"))->isEnabled());
        QVERIFY(!shown(harness.item(QStringLiteral("conversationSettingsMark"))));

        QVERIFY(openMenu(harness, QStringLiteral("conversationSettingsButton"),
                         QStringLiteral("conversationSettingsPopup")));
        QQuickItem *temperature = harness.item(QStringLiteral("temperatureField"));
        WindowHarness::click(temperature);
        QTRY_VERIFY(temperature->hasActiveFocus());
        WindowHarness::type(temperature, QStringLiteral("3"));
        QQuickItem *save = harness.item(QStringLiteral("saveConversationSettings"));
        QTRY_VERIFY(!save->isEnabled());
        QCOMPARE(harness.item(QStringLiteral("conversationSettingsProblem"))->property("text").toString(),
                 QStringLiteral("Temperature must be between 0 and 2 for this provider."));

        QTest::keyClick(harness.mainWindow(), Qt::Key_Backspace);
        WindowHarness::type(temperature, QStringLiteral("0.5"));
        QTRY_VERIFY(save->isEnabled());
        WindowHarness::click(save);
        QTRY_VERIFY(!harness.find(QStringLiteral("conversationSettingsPopup"))->property("visible").toBool());
        QCOMPARE(harness.conversations().conversations().first().parameters.temperature, std::optional(0.5));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("conversationSettingsMark"))));
        QVERIFY(harness.waitForKeychain());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
