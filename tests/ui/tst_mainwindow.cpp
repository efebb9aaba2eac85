/*
 * Drives the real main and settings windows with synthetic clicks and keys, and compares what the
 * QML shows with what the stores hold. A test builds its own WindowHarness, seeds providers or
 * conversations before start(), then finds items by name and reads their properties. Checks run
 * both ways: some act on the window and read a store, others change a store and read the window.
 * Popups, focus, layout and network answers arrive later and are polled with QTRY macros or
 * qWaitFor; a plain QVERIFY or QCOMPARE right after an action demands that its effect is already
 * there.
 */
#include "designtokens.h"
#include "engine/contentcontroller.h"
#include "engine/sidebarcontroller.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "windowharness.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {
// The id is new on each call, so two providers with equal names stay distinct, and a test that
// needs the id has to keep the returned object. The address is on loopback, and the refresh test
// counts on the connection to it failing.
Provider provider(const QString &name, const QString &model, const QStringList &cached)
{
    return {QUuid::createUuid(),  name, ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"), model, cached,
            QStringLiteral("key")};
}

// A null item counts as not shown, so !shown(...) also passes when no item of that name exists.
// isVisible() takes hidden parents into account but not opacity, which the tests check separately
// where it matters.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// Opens a popup menu by clicking `opener` and waits until it is open.
bool openMenu(WindowHarness &harness, const QString &opener, const QString &menu,
              Qt::MouseButton button = Qt::LeftButton)
{
    WindowHarness::click(harness.item(opener), button);
    // The popup is looked up again on each poll, so one that appears only after the click is still
    // found. "opened" turns true once the enter transition has ended, so entries can be clicked as
    // soon as this returns true. On a timeout the result is false, and callers wrap the call in
    // QVERIFY to stop there.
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
    // Qt Test runs this once before the first test. The returned home is dropped: the call is made
    // for its effect, ahead of any harness.
    void initTestCase() { WindowHarness::home(); }

    // One conversation and no provider: the invitation takes the place of the header, while the
    // sidebar still lists the conversation.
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
        // The window object is there at once, but showing it can take a few turns of the event
        // loop, hence the polling.
        QTRY_VERIFY(settings->isVisible());
        QCOMPARE(settings->size(), QSize(580, 520));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(settings->minimumSize(), settings->maximumSize());
        // Items of the settings window are looked up with that window as the second argument;
        // lookups without it are for the main window.
        QVERIFY(shown(harness.item(QStringLiteral("noProviderPlaceholder"), settings)));
        QVERIFY(!harness.item(QStringLiteral("removeProviderButton"), settings)->isEnabled());
    }

    // A conversation without messages says who will answer and how to start; it gives way to
    // the messages of one that has some.
    void anEmptyConversationNamesWhoWillAnswer()
    {
        WindowHarness harness;
        const Provider local = provider(QStringLiteral("Local"), QStringLiteral("m1"), {});
        // The empty model name is what makes the second half of the test expect "Choose model".
        const Provider unset = provider(QStringLiteral("Unset"), QString(), {});
        harness.seedProviders({local, unset});
        // "fresh" is listed first and is open after start, which puts "used" at conversationRow1.
        harness.seedConversations(
            {StoreHarness::conversation(QStringLiteral("fresh"), 20),
             StoreHarness::conversation(QStringLiteral("used"), 10,
                                        {ChatMessage::make(ChatRole::user, QStringLiteral("q"))})});
        QVERIFY(harness.start());
        QVERIFY(harness.waitForKeychain());
        // Each call finds the item and reads its text anew, so the same name can be checked before
        // and after a change. The item must exist, since the result is dereferenced directly.
        const auto text
            = [&](const char *name) { return harness.item(QString::fromLatin1(name))->property("text").toString(); };
        QVERIFY(shown(harness.item(QStringLiteral("emptyChat"))));
        QCOMPARE(text("emptyChatProvider"), QStringLiteral("Local"));
        QCOMPARE(text("emptyChatModel"), QStringLiteral("m1"));

        // Changes the store and not the picker. The labels are compared without waiting, so they
        // have to follow the store's change before this call returns.
        harness.providers().setSelectedID(unset.id);
        QCOMPARE(text("emptyChatProvider"), QStringLiteral("Unset"));
        QCOMPARE(text("emptyChatModel"), QStringLiteral("Choose model"));

        WindowHarness::click(harness.item(QStringLiteral("conversationRow1")));
        QCOMPARE(harness.conversations().selected()->title, QStringLiteral("used"));
        QVERIFY(!shown(harness.item(QStringLiteral("emptyChat"))));
    }

    // The header's ends and the composer's box line up with the messages' column, in a window
    // at its narrowest and in a wide one.
    void theHeaderAndComposerFollowTheReadingColumn_data()
    {
        QTest::addColumn<int>("windowWidth");
        // 760 is the lower bound that the first test sets for the window's minimum width.
        QTest::newRow("narrowest window") << 760;
        QTest::newRow("wide window") << 1600;
    }

    void theHeaderAndComposerFollowTheReadingColumn()
    {
        QFETCH(int, windowWidth);
        WindowHarness harness;
        harness.seedProviders({provider(QStringLiteral("p"), QStringLiteral("m"), {})});
        // Forty repeats of a 38-character sentence give 1520 characters, enough for the paragraph
        // to fill a line of the column.
        harness.seedConversations({StoreHarness::conversation(
            QStringLiteral("one"), 10,
            {ChatMessage::make(ChatRole::assistant,
                               QStringLiteral("A reply long enough to fill its line. ").repeated(40))})});
        QVERIFY(harness.start());
        QVERIFY(harness.waitForKeychain());
        harness.mainWindow()->resize(windowWidth, 640);
        // The compared items have different parents, so their edges can only be compared once
        // mapped to scene coordinates.
        const auto scene = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
        QQuickItem *list = harness.item(QStringLiteral("transcriptList"));
        // A resize reaches the items through the window system. Until the list's right edge is at
        // the new width, the sizes read below would be those of the old layout.
        QTRY_COMPARE(qRound(scene(list).right()), windowWidth);
        // Layouts place their children in the polish step, so positions are read only after it has
        // run.
        QQuickTest::qWaitForPolish(harness.mainWindow());
        // The expected width is worked out here independently of the QML: the reading width, or
        // what the list leaves after spacingL on both sides if that is less.
        const qreal columnWidth
            = std::min(DesignTokens().readingColumnWidth(), list->width() - 2 * DesignTokens::spacingL);
        // Centred in the list and rounded to a whole pixel: a list 1001 wide with a column 700
        // wide gives 150.5, so the column starts at 151. The height of 1 is a filler, as only the
        // left and right edges are used.
        const QRectF column(list->mapToScene({std::round((list->width() - columnWidth) / 2), 0}),
                            QSizeF(columnWidth, 1));
        QQuickItem *paragraph = nullptr;
        // The list may create the message's delegate late, so the lookup itself is repeated. The
        // extra parentheses make the assignment the value being tested.
        QTRY_VERIFY((paragraph = harness.item(QStringLiteral("paragraphBlock"))));
        QCOMPARE(qRound(scene(paragraph).left()), qRound(column.left()));
        QCOMPARE(qRound(scene(harness.item(QStringLiteral("providerPicker"))).left()), qRound(column.left()));
        QCOMPARE(qRound(scene(harness.item(QStringLiteral("settingsButton"))).right()), qRound(column.right()));
        const QRectF box = scene(harness.item(QStringLiteral("composerBox")));
        QCOMPARE(qRound(box.left()), qRound(column.left()));
        QCOMPARE(qRound(box.right()), qRound(column.right()));
        // The header stays one compact line.
        QVERIFY(harness.item(QStringLiteral("headerView"))->height() <= 48);
    }

    // The line between the sidebar and the conversation is a hairline, but it can be grabbed a
    // few pixels beside it and dragged to widen the sidebar.
    void theSidebarsEdgeCanBeDragged()
    {
        // Grabs beside the line and not on it, then compares the list's width before and after the
        // drag.
        WindowHarness harness;
        QVERIFY(harness.start());
        QQuickWindow *window = harness.mainWindow();
        QQuickItem *list = harness.item(QStringLiteral("conversationList"));
        QQuickTest::qWaitForPolish(window);
        const qreal before = list->width();
        const QPoint edge = list->mapToScene({list->width(), list->height() / 2}).toPoint();
        // A few pixels to the right of the list's edge, so the press lands outside the list and
        // tests the wider grab area.
        const QPoint grab = edge + QPoint(DesignTokens::spacingXs - 1, 0);
        // Press, moves and release all go to the window, which delivers them to whatever item lies
        // there, as with a real mouse.
        QTest::mousePress(window, Qt::LeftButton, {}, grab);
        // Six moves of 10 pixels end at the release point, 60 pixels from the press. Going in
        // steps lets the drag pass its start threshold and then continue.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(window, grab + QPoint(10 * step, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, grab + QPoint(60, 0));
        // Only more than half of the 60 pixels is asked for, since some can be used up before the
        // drag starts. On failure the width reached is printed.
        QTRY_VERIFY2(list->width() > before + 30, qPrintable(QString::number(list->width())));
    }

    // Provokes a real write error and follows it from the store to the banner, then dismisses the
    // banner.
    void aFailedSaveShowsADismissableBanner()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        QQuickItem *banner = harness.item(QStringLiteral("saveProblemBanner"));
        QVERIFY(banner && !banner->isVisible());
        const QString file = harness.conversations().filePath();
        // The result is ignored because the file need not exist yet. It has to be gone, though, or
        // mkpath() below would fail on a path taken by a file.
        QFile::remove(file);
        // A directory now sits where the store wants its file, so the next save cannot succeed.
        QVERIFY(QDir().mkpath(file));

        // A new chat changes the conversations and so causes the save that fails.
        QTest::keyClick(harness.mainWindow(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(banner->isVisible());
        QQuickItem *text = harness.item(QStringLiteral("bannerText"));
        // Only the beginning is compared; the reason after the colon is left open.
        QVERIFY(text->property("text").toString().startsWith(QStringLiteral("Your conversations could not be saved to ")
                                                             + file + QStringLiteral(": ")));
        // Plain text keeps characters in the path or the reason from being read as markup.
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));

        WindowHarness::click(harness.item(QStringLiteral("bannerDismissButton")));
        QTRY_VERIFY(!banner->isVisible());
        // Frees the path again, so that an ordinary file can be written there.
        QVERIFY(QDir(file).removeRecursively());
    }

    // Once, at start, with the path the unreadable history now has; the window starts empty.
    void anUnreadableHistoryIsAnnouncedAtStart()
    {
        WindowHarness harness;
        // The JSON breaks off inside an object, with neither the object nor the array closed, so
        // it cannot be parsed. It must be written before start(), which reads the history.
        QVERIFY(TestHome::writeFile(StoreHarness::home().conversationsPath(), "[{\"id\": 1"));
        QVERIFY(harness.start());
        const QString kept = harness.conversations().movedAsidePath();
        // Proves that the unreadable file was kept under its new path and not just reported as
        // kept.
        QVERIFY(QFile::exists(kept));
        QQuickItem *notice = harness.item(QStringLiteral("historyNotice"));
        QVERIFY(shown(notice));
        QCOMPARE(notice->property("text").toString(),
                 QStringLiteral("Your conversation history could not be read and was kept as %1.").arg(kept));
        // More than one banner has a button of this name, so the search is limited to this notice.
        WindowHarness::click(WindowHarness::itemIn(notice, QStringLiteral("bannerDismissButton")));
        QTRY_VERIFY(!shown(notice));
    }

    // The open provider picker shows each provider's name in its row, in a colour that reads on
    // the row's background.
    void theProviderPickerRowsShowTheNames()
    {
        WindowHarness harness;
        harness.seedProviders({provider(QStringLiteral("Groq"), QStringLiteral("m"), {}),
                               provider(QStringLiteral("Local llama"), QStringLiteral("m"), {})});
        QVERIFY(harness.start());
        QObject *picker = harness.find(QStringLiteral("providerPicker"));
        WindowHarness::click(harness.item(QStringLiteral("providerPicker")));
        // The popup is reached through the picker's own property, not by a name of its own.
        QObject *popup = picker->property("popup").value<QObject *>();
        QTRY_VERIFY(popup && popup->property("opened").toBool());
        const QStringList names {QStringLiteral("Groq"), QStringLiteral("Local llama")};
        for (int row = 0; row < names.size(); ++row) {
            QQuickItem *entry = nullptr;
            // Rows are created when the popup opens, so each one is polled for before it is
            // measured.
            QTRY_VERIFY((entry = harness.item(QStringLiteral("providerItem%1").arg(row))));
            QQuickTest::qWaitForPolish(harness.mainWindow());
            QQuickItem *label = WindowHarness::itemIn(entry, QStringLiteral("entryText"));
            QVERIFY(shown(label));
            QCOMPARE(label->property("text").toString(), names.at(row));
            // The label must be at least as wide as its text, with half a pixel allowed for
            // rounding: for a text 80.3 wide, 80 passes and 79 fails.
            QVERIFY(label->width() >= label->property("contentWidth").toReal() - 0.5);
            QVERIFY(label->height() > 0 && label->opacity() > 0.9);
            const QColor ink = label->property("color").value<QColor>();
            // A highlighted row is painted in another colour than the rest, so the background to
            // compare with is chosen per row from that row's own palette.
            const QColor ground = entry->property("highlighted").toBool()
                ? entry->property("palette").value<QObject *>()->property("highlight").value<QColor>()
                : entry->property("palette").value<QObject *>()->property("base").value<QColor>();
            // Lightness runs from 0 to 1. Ink at 0.1 on a ground of 0.95 differs by 0.85 and
            // passes; 0.5 on 0.8 differs by 0.3 and fails, and the message names both colours.
            QVERIFY2(std::abs(ink.lightnessF() - ground.lightnessF()) > 0.4,
                     qPrintable(ink.name() + QStringLiteral(" on ") + ground.name()));
        }
        QVERIFY(harness.waitForKeychain());
    }

    // Disabled buttons are drawn faded; a menu entry too long for its menu is elided, not cut.
    void disabledLooksDisabledAndLongLabelsElide()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("empty"), 10)});
        // Neither a model nor cached models, so the model menu has only its placeholder entry to
        // show.
        harness.seedProviders({provider(QStringLiteral("bare"), {}, {})});
        QVERIFY(harness.start());
        QQuickItem *exportButton = harness.item(QStringLiteral("exportButton"));
        // The open conversation has no messages, which is what disables the export. The settings
        // button below serves as the enabled counterpart.
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(exportButton->opacity() < 0.5);
        QVERIFY(harness.item(QStringLiteral("settingsButton"))->opacity() > 0.9);

        QVERIFY(openMenu(harness, QStringLiteral("modelMenuButton"), QStringLiteral("modelMenu")));
        QQuickItem *placeholder = harness.item(QStringLiteral("noModelsItem"));
        QTRY_VERIFY(shown(placeholder));
        QQuickItem *label = WindowHarness::itemIn(placeholder, QStringLiteral("entryText"));
        QVERIFY(label);
        QCOMPARE(label->property("elide").toInt(), int(Qt::ElideRight));
        // Passes if the whole text fits or if the label reports that it was shortened. Only text
        // that runs over its label without being elided fails.
        QVERIFY(label->width() + 0.5 >= label->property("contentWidth").toReal()
                || label->property("truncated").toBool());
        QVERIFY(harness.waitForKeychain());
    }

    // Dark chosen in the settings: every window turns dark at once, its links a blue that reads
    // on dark grey and its tooltips dark as well; Follow the system removes the choice again.
    void theSettingsChooseLightDarkOrTheSystem()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        // Reads the window's palette on each call, so the same role can be compared before and
        // after a change of appearance.
        const auto colour = [](QQuickWindow *window, const char *role) {
            return window->property("palette").value<QObject *>()->property(role).value<QColor>();
        };
        // Kept for the end of the test, where removing the choice has to bring back exactly this
        // colour.
        const QColor desktopWindow = colour(harness.mainWindow(), "window");
        QTest::keyClick(harness.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *settings = harness.settingsWindow();
        // The settings window must be active before it is given focus and keys, or the picker
        // would not get the arrow keys.
        QVERIFY(settings && QTest::qWaitForWindowActive(settings));
        QQuickItem *picker = harness.item(QStringLiteral("appearancePicker"), settings);
        QVERIFY(picker);
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Follow the system"));

        picker->forceActiveFocus();
        // The keys move the picker without opening its list: from Follow the system over Light to
        // Dark. The Up keys further down take the same way back.
        QTest::keyClick(settings, Qt::Key_Down);
        QTest::keyClick(settings, Qt::Key_Down);
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Dark"));
        // Both windows are checked because the choice is made in one of them and must reach the
        // other as well.
        for (QQuickWindow *window : {harness.mainWindow(), settings}) {
            QVERIFY(colour(window, "window").lightnessF() < 0.3);
            QVERIFY(colour(window, "text").lightnessF() > 0.7);
            QVERIFY(colour(window, "link").lightnessF() > 0.6);
            QVERIFY(colour(window, "toolTipBase").lightnessF() < 0.4);
            QVERIFY(colour(window, "toolTipText").lightnessF() > 0.7);
        }
        // A button's tooltip takes its window's colours.
        QObject *hint
            = harness.item(QStringLiteral("settingsButton"))->findChild<QObject *>(QStringLiteral("hintToolTip"));
        // A tooltip is a popup and not an item, so it is sought among the button's QObject
        // children and not with itemIn().
        QVERIFY(hint);
        QVERIFY(hint->property("palette").value<QObject *>()->property("toolTipBase").value<QColor>().lightnessF()
                < 0.4);
        // Opens the stored preferences separately from the window, to see what was written and not
        // just what is displayed.
        QSettings preferences(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        QCOMPARE(preferences.value(QStringLiteral("appearance.v1")).toString(), QStringLiteral("dark"));

        QTest::keyClick(settings, Qt::Key_Up);
        QVERIFY(colour(harness.mainWindow(), "window").lightnessF() > 0.7);
        QCOMPARE(preferences.value(QStringLiteral("appearance.v1")).toString(), QStringLiteral("light"));
        QTest::keyClick(settings, Qt::Key_Up);
        QCOMPARE(colour(harness.mainWindow(), "window"), desktopWindow);
        // Follow the system is stored as no entry at all, not as a third value, so this checks
        // that the key is gone.
        QVERIFY(!preferences.contains(QStringLiteral("appearance.v1")));
    }

    void theTitleNamesTheOpenConversation()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("Trip plans"), 20),
                                   StoreHarness::conversation(QStringLiteral("Taxes"), 10)});
        QVERIFY(harness.start());
        // The first seeded conversation is open after start, so its title comes first.
        QCOMPARE(harness.mainWindow()->title(), QStringLiteral("Trip plans — Orvane"));
        WindowHarness::click(harness.item(QStringLiteral("conversationRow1")));
        QCOMPARE(harness.mainWindow()->title(), QStringLiteral("Taxes — Orvane"));
        // Renaming in the store, without a click, must change the title as well. Removal below
        // works on the store in the same way.
        harness.conversations().rename(harness.conversations().selectedID().value(), QStringLiteral("Tax return"));
        QCOMPARE(harness.mainWindow()->title(), QStringLiteral("Tax return — Orvane"));
        harness.conversations().remove(harness.conversations().selectedID().value());
        // One conversation is left after the removal above, so first() is valid here. Once it is
        // gone too, the title falls back to the bare program name.
        harness.conversations().remove(harness.conversations().conversations().first().id);
        QCOMPARE(harness.mainWindow()->title(), QStringLiteral("Orvane"));
    }

    void theFileMenuShowsItsShortcuts()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        QObject *menu = harness.find(QStringLiteral("fileMenu"));
        QVERIFY(menu);
        // Opened by a call and not by a click, since the test is about the entries and not about
        // how the menu is reached.
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // Pairs of an entry's item name and the shortcut text expected in it.
        const QList<QPair<QString, QString>> entries {{QStringLiteral("newChatActionItem"), QStringLiteral("Ctrl+N")},
                                                      {QStringLiteral("settingsActionItem"), QStringLiteral("Ctrl+,")},
                                                      {QStringLiteral("quitActionItem"), QStringLiteral("Ctrl+Q")}};
        for (const auto &[entry, shortcut] : entries) {
            QQuickItem *item = harness.item(entry);
            QVERIFY2(shown(item), qPrintable(entry));
            QQuickItem *text = WindowHarness::itemIn(item, QStringLiteral("shortcutText"));
            QVERIFY(shown(text));
            QCOMPARE(text->property("text").toString(), shortcut);
            // A visible text can still be squeezed to no width by the layout, so visibility alone
            // would not prove that the shortcut can be seen.
            QVERIFY(text->width() > 0);
        }
    }

    void escapeAndCtrlWCloseTheSettingsWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Key and modifiers travel as plain integers in the table and are turned back into Qt
        // types for the key click.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }

    void escapeAndCtrlWCloseTheSettingsWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WindowHarness harness;
        QVERIFY(harness.start());
        QTest::keyClick(harness.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *settings = harness.settingsWindow();
        QVERIFY(settings && QTest::qWaitForWindowActive(settings));
        QTest::keyClick(settings, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The pointer is still used after closing, so this relies on the window being hidden and
        // not destroyed.
        QTRY_VERIFY(!settings->isVisible());
    }

    // Where the window was left, it opens again.
    void theWindowOpensWhereItWasLeft()
    {
        WindowHarness harness;
        QVERIFY(harness.start());
        const QRect desktop = harness.mainWindow()->screen()->availableGeometry();
        // Offset from the corner of the usable screen area, and 10 pixels larger each way than the
        // 760 by 480 that the first test asks for as a minimum.
        const QRect left(desktop.left() + 17, desktop.top() + 13, 770, 490);
        QWindow *window = harness.mainWindow();
        // The window hears of its new place from the window system, after geometry() knows it.
        QSignalSpy moves(window, &QWindow::xChanged), movesDown(window, &QWindow::yChanged);
        QSignalSpy widths(window, &QWindow::widthChanged), heights(window, &QWindow::heightChanged);
        window->setGeometry(left);
        // These signals are sent only when a value changes, so the new rectangle has to differ
        // from the first one in all four values, or the wait times out. Starting again sooner
        // could save the old place.
        QTRY_VERIFY(!moves.isEmpty() && !movesDown.isEmpty() && !widths.isEmpty() && !heights.isEmpty());
        // The program again, over the same preferences.
        QVERIFY(harness.start());
        // The window is asked for anew, as the pointer taken earlier dates from before the second
        // start.
        QCOMPARE(harness.mainWindow()->geometry(), left);
    }

    // A chat can be created before any provider exists; it then carries no provider id. The
    // shortcut and the button are both tried.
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
        // The newest conversation goes to the front of the list and becomes the selected one.
        QCOMPARE(harness.conversations().selectedID(), harness.conversations().conversations().first().id);
    }

    // Renames one row, dismisses the prompt twice, then deletes the other row. The same field
    // pointer is used for each opening, so the field has to outlive the closing of its prompt.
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
        // The prompt is filled with the title of the row that was right-clicked, here the second
        // one.
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("second"));
        // Keys go to the item with focus, so typing before the field has it would lose the text.
        QTRY_VERIFY(dialog->hasActiveFocus());
        // Selects the old title so that typing replaces it. The new one is typed with spaces
        // around it and must be stored as "plans", without them.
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
        // Changes the field's text first, so that the check below shows Escape dropping an actual
        // edit.
        WindowHarness::type(dialog, QStringLiteral("x"));
        QTest::keyClick(harness.mainWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!shown(dialog));
        QCOMPARE(harness.conversations().conversations().at(0).title, QStringLiteral("first"));
        // A hidden prompt is not enough: the controller must have left its renaming state too, and
        // the next opening starts from there.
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
        // Compared by id because this conversation was renamed above. Being the only one left, it
        // must also be the selected one.
        QCOMPARE(harness.conversations().conversations().first().id, second.id);
        QCOMPARE(harness.conversations().selectedID(), second.id);
    }

    void theModelMenuWritesTheProvidersModel()
    {
        WindowHarness harness;
        // The second cached model gives the menu something to switch to.
        const Provider chosen = provider(QStringLiteral("Groq"), QStringLiteral("alpha"),
                                         {QStringLiteral("alpha"), QStringLiteral("beta")});
        harness.seedProviders({chosen, provider(QStringLiteral("bare"), {}, {})});
        QVERIFY(harness.start());
        QVERIFY(shown(harness.item(QStringLiteral("headerView"))));
        QCOMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(), QStringLiteral("alpha"));

        QVERIFY(openMenu(harness, QStringLiteral("modelMenuButton"), QStringLiteral("modelMenu")));
        QVERIFY(!shown(harness.item(QStringLiteral("noModelsItem"))));
        WindowHarness::click(harness.item(QStringLiteral("modelItem:beta")));
        // The choice must be in the store when the click returns, while the label may follow a
        // little later and is polled.
        QCOMPARE(harness.providers().providers().first().model, QStringLiteral("beta"));
        QTRY_COMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(), QStringLiteral("beta"));
        // "visible" stays true until the exit transition has ended. Waiting for that keeps the
        // closing menu out of the way of the next click on its button.
        QTRY_VERIFY(!harness.find(QStringLiteral("modelMenu"))->property("visible").toBool());

        // The second provider has neither a model nor cached models, so both the label and the
        // menu turn to their placeholders.
        harness.providers().setSelectedID(harness.providers().providers().at(1).id);
        QCOMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(),
                 QStringLiteral("Choose model"));
        QVERIFY(openMenu(harness, QStringLiteral("modelMenuButton"), QStringLiteral("modelMenu")));
        QQuickItem *placeholder = harness.item(QStringLiteral("noModelsItem"));
        QVERIFY(shown(placeholder));
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("No models loaded — tap the refresh button"));
        QVERIFY(harness.waitForKeychain());
    }

    // Starts on an empty conversation, where there is no total and nothing to export, then opens
    // one with a priced reply and follows it up to the exported file.
    void tokenTotalAndExportFollowTheOpenConversation()
    {
        WindowHarness harness;
        const Conversation empty = StoreHarness::conversation(QStringLiteral("empty"), 20);
        // The usage counts 12 and 30 tokens, which the header must add up to 42.
        ChatMessage reply = ChatMessage::make(ChatRole::assistant, QStringLiteral("a"), TokenUsage {12, 30, {}});
        reply.model = QStringLiteral("m-priced");
        const Conversation used = StoreHarness::conversation(
            QStringLiteral("used"), 10, {ChatMessage::make(ChatRole::user, QStringLiteral("q")), reply});
        harness.seedConversations({empty, used});
        Provider priced = provider(QStringLiteral("p"), QStringLiteral("m"), {});
        // Prices are per million tokens: 12 × 1 + 30 × 2 = 72, divided by 1,000,000 gives the
        // 0.000072 expected below. The entry matches the model named in the reply, not the
        // provider's current model "m".
        priced.prices = {{QStringLiteral("m-priced"), {1, 2}}};
        harness.seedProviders({priced});
        QVERIFY(harness.start());

        QQuickItem *exportButton = harness.item(QStringLiteral("exportButton"));
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(!shown(harness.item(QStringLiteral("tokenTotal"))));

        WindowHarness::click(harness.item(QStringLiteral("conversationRow1")));
        QCOMPARE(harness.conversations().selectedID(), used.id);
        QVERIFY(shown(harness.item(QStringLiteral("tokenTotal"))));
        QCOMPARE(harness.item(QStringLiteral("tokenTotal"))->property("text").toString(), QStringLiteral("42 tokens"));
        // The reply names its model and what it cost; the header adds up the conversation.
        QCOMPARE(harness.item(QStringLiteral("costTotal"))->property("text").toString(), QStringLiteral("≈ $0.000072"));
        // The texts of the shown items of that name, through the visual tree the delegates live in.
        const auto shownTexts = [&](const QString &name) {
            QStringList texts;
            QList<QQuickItem *> pending {harness.mainWindow()->contentItem()};
            while (!pending.isEmpty()) {
                // Taking from the front and adding children at the back walks the tree level by
                // level. An item has one visual parent, so it is queued once and the loop ends.
                QQuickItem *item = pending.takeFirst();
                if (item->objectName() == name && shown(item))
                    texts.append(item->property("text").toString());
                // Children of hidden items are queued as well; shown() leaves them out, since an
                // item inside a hidden one is not visible.
                pending.append(item->childItems());
            }
            return texts;
        };
        // Polled because the messages' delegates may still be in the making. The checks that
        // follow do not wait and rely on this one having succeeded.
        QTRY_COMPARE(shownTexts(QStringLiteral("costLabel")), QStringList {QStringLiteral("· ≈ $0.000072")});
        // The model stands where the role would, in front of the usage and cost.
        QCOMPARE(shownTexts(QStringLiteral("replyModelLabel")), QStringList {QStringLiteral("m-priced")});
        // No role label may be visible anywhere in the window, so the question must not show one
        // either.
        QVERIFY(shownTexts(QStringLiteral("roleLabel")).isEmpty());
        QVERIFY(exportButton->isEnabled());

        const QString path = WindowHarness::home().path() + QStringLiteral("/used.md");
        // The answer has to be set before the click, because the export asks for its path during
        // it.
        harness.fileChooser().answer = path;
        WindowHarness::click(exportButton);
        QVERIFY(QFile::exists(path));
        // A short note with the file's name says it was written.
        QQuickItem *notice = harness.item(QStringLiteral("headerNotice"));
        QTRY_VERIFY(shown(notice));
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Exported to used.md"));
        QVERIFY(harness.waitForKeychain());
    }

    // A refresh that cannot connect says so right under the header, not below the last message.
    void aFailedRefreshShowsBesideTheHeader()
    {
        WindowHarness harness;
        // The reply is one letter followed by 200 line breaks, which makes it far taller than the
        // window. A notice placed after the last message would therefore be nowhere near the
        // header.
        harness.seedConversations(
            {StoreHarness::conversation(QStringLiteral("long"), 10,
                                        {ChatMessage::make(ChatRole::user, QStringLiteral("q")),
                                         ChatMessage::make(ChatRole::assistant, QString(200, u'\n').prepend(u'a'))})});
        harness.seedProviders({provider(QStringLiteral("refused"), QStringLiteral("m"), {})});
        QVERIFY(harness.start());
        QVERIFY(harness.waitForKeychain());

        WindowHarness::click(harness.item(QStringLiteral("refreshModelsButton")));
        QQuickItem *notice = harness.item(QStringLiteral("headerNotice"));
        // A connection can take longer to fail than the default wait of the QTRY macros, so up to
        // 20 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(shown(notice), 20000);
        QVERIFY(!notice->property("text").toString().isEmpty());
        // The failure belongs to the header's notice alone and must not appear as a chat error
        // too.
        QVERIFY(!shown(harness.item(QStringLiteral("errorRow"))));
        // Once laid out, it sits right under the header.
        QQuickItem *header = harness.item(QStringLiteral("headerView"));
        // Compares both areas in scene coordinates and allows for rounding: with a header ending
        // at 48, a notice starting from 47 to 50 passes and one at 51 does not. The height check
        // rejects a notice that has no layout yet.
        const auto underTheHeader = [&] {
            const QRectF noticeArea = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
            const QRectF headerArea = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
            return noticeArea.height() > 0 && noticeArea.top() >= headerArea.bottom() - 1
                && noticeArea.top() <= headerArea.bottom() + 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT(underTheHeader(), 20000);

        WindowHarness::click(WindowHarness::itemIn(notice, QStringLiteral("bannerDismissButton")));
        QTRY_VERIFY(!shown(notice));
    }

    // The header's popover edits the open conversation's settings; what the provider would refuse
    // cannot be saved, and a conversation with settings shows the mark.
    void conversationSettingsFromTheHeader()
    {
        // Takes one field through a refused and an accepted value, then checks the store and the
        // mark in the header.
        WindowHarness harness;
        const Conversation open = StoreHarness::conversation(QStringLiteral("open"), 10);
        harness.seedConversations({open});
        harness.seedProviders({provider(QStringLiteral("p"), QStringLiteral("m"), {})});
        QVERIFY(harness.start());
        harness.conversations().setSelectedID(open.id);
        QTRY_VERIFY(harness.item(QStringLiteral("conversationSettingsButton"))->isEnabled());
        // No settings have been made yet, so the mark must be absent; otherwise its appearance at
        // the end would prove nothing.
        QVERIFY(!shown(harness.item(QStringLiteral("conversationSettingsMark"))));

        QVERIFY(openMenu(harness, QStringLiteral("conversationSettingsButton"),
                         QStringLiteral("conversationSettingsPopup")));
        QQuickItem *temperature = harness.item(QStringLiteral("temperatureField"));
        WindowHarness::click(temperature);
        QTRY_VERIFY(temperature->hasActiveFocus());
        // 3 lies outside the range from 0 to 2, so Save must be disabled and the reason spelled
        // out.
        WindowHarness::type(temperature, QStringLiteral("3"));
        QQuickItem *save = harness.item(QStringLiteral("saveConversationSettings"));
        QTRY_VERIFY(!save->isEnabled());
        QCOMPARE(harness.item(QStringLiteral("conversationSettingsProblem"))->property("text").toString(),
                 QStringLiteral("Temperature must be between 0 and 2 for this provider."));

        // One Backspace is enough, as the field holds the single character "3". Without it the
        // next text would be added to the 3.
        QTest::keyClick(harness.mainWindow(), Qt::Key_Backspace);
        WindowHarness::type(temperature, QStringLiteral("0.5"));
        QTRY_VERIFY(save->isEnabled());
        WindowHarness::click(save);
        QTRY_VERIFY(!harness.find(QStringLiteral("conversationSettingsPopup"))->property("visible").toBool());
        // An exact comparison works here because 0.5 has an exact binary representation; a value
        // such as 0.7 would depend on how the text is converted.
        QCOMPARE(harness.conversations().conversations().first().parameters.temperature, std::optional(0.5));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("conversationSettingsMark"))));
        QVERIFY(harness.waitForKeychain());
    }
};

// Supplies main() and runs the test class. The .moc include after it is needed because a class
// with Q_OBJECT is declared in a source file; without it the class's meta-object code would be
// missing when linking.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
