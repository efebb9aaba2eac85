/*
 * Drives the main window with key presses and checks what follows in the stores, the focus, the
 * clipboard and the accessibility tree. Most tests seed a WindowHarness with conversations and a
 * provider, start it, send keys to its main window and look items up by object name. Seeding comes
 * before start(), and the keychain wait before the harness goes out of scope. The announcement
 * test uses a TranscriptWindow instead, whose server plays a streamed reply and then an error.
 */
#include "engine/contentcontroller.h"
#include "engine/sidebarcontroller.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "transcriptwindow.h"
#include "windowharness.h"
#include "wirelines.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {
// A missing item counts as hidden, so !shown() also holds for an item that was never found. Tests
// that wait for something to disappear therefore check first that it was shown.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// The fields are set by position, so they must keep the order of Provider's members. The tests
// that use this provider send no message.
Provider provider()
{
    return {QUuid::createUuid(),  QStringLiteral("p"),
            ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"),
            QStringLiteral("m"),  {},
            QStringLiteral("key")};
}

// The controls of the window's accessibility tree that a user acts on, with their names.
void collectControls(QAccessibleInterface *node, QList<QPair<QAccessible::Role, QString>> &controls, int depth = 0)
{
    // An invisible node ends its whole branch, so controls inside a hidden part are not collected.
    // The depth limit stops the recursion should the tree ever loop back on itself.
    if (!node || depth > 60 || node->state().invisible)
        return;
    // Only these roles are recorded; other nodes are just passed through. A control with another
    // role, such as a check box, needs a case here before its name is checked.
    switch (node->role()) {
    case QAccessible::PushButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
        controls.append({node->role(), node->text(QAccessible::Name)});
        break;
    default:
        break;
    }
    // The walk goes on below a recorded control too, so buttons inside a list's rows are found.
    for (int i = 0; i < node->childCount(); ++i)
        collectControls(node->child(i), controls, depth + 1);
}
} // namespace

// The main window from the keyboard alone, and as a screen reader meets it.
class TestKeyboardAccess : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any Qt Quick Controls are loaded, so this comes ahead of
    // the first window.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        WindowHarness::home();
    }

    void theSidebarFromTheKeyboard()
    {
        WindowHarness harness;
        // The larger number stands higher in the list, giving one, two, three from the top. The
        // keys below count on that order and on "one" being selected at the start.
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("one"), 30),
                                   StoreHarness::conversation(QStringLiteral("two"), 20),
                                   StoreHarness::conversation(QStringLiteral("three"), 10)});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        ConversationStore &chats = harness.conversations();
        // Asks the store afresh on each call and gives an empty string when nothing is selected,
        // so a lost selection fails the comparison instead of dereferencing null.
        const auto selectedTitle = [&] { return chats.selected() ? chats.selected()->title : QString(); };
        QQuickWindow *window = harness.mainWindow();

        // Arrow keys go to the item with the focus, so the list needs it first.
        harness.item(QStringLiteral("conversationList"))->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Down);
        // Compared without waiting: the selection has to change while the key press is being
        // handled.
        QCOMPARE(selectedTitle(), QStringLiteral("two"));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(selectedTitle(), QStringLiteral("one"));

        // Ctrl+Page Down/Up and Ctrl+number switch from anywhere in the window.
        QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(selectedTitle(), QStringLiteral("two"));
        QTest::keyClick(window, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(selectedTitle(), QStringLiteral("one"));
        QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(selectedTitle(), QStringLiteral("three"));
        // There is no ninth conversation, and the key must not clear the selection.
        QTest::keyClick(window, Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(selectedTitle(), QStringLiteral("three"));

        // F2 renames the selected conversation.
        harness.item(QStringLiteral("conversationList"))->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_F2);
        QQuickItem *field = harness.item(QStringLiteral("renameField"));
        QTRY_VERIFY(shown(field));
        QCOMPARE(field->property("text").toString(), QStringLiteral("three"));
        // Escape goes to whichever item has the focus, so the field must hold it before the key is
        // sent.
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(field));

        // Delete deletes at once; the note's Undo brings it back, selected.
        harness.item(QStringLiteral("conversationList"))->forceActiveFocus();
        // The rename field had the focus a moment ago. Delete sent too early could reach a text
        // field and edit its text rather than remove the conversation.
        QTRY_VERIFY(harness.item(QStringLiteral("conversationList"))->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Delete);
        // Three become two straight after the key, with no question asked in between.
        QCOMPARE(chats.conversations().size(), 2);
        QQuickItem *note = harness.item(QStringLiteral("undoNote"));
        QVERIFY(shown(note));
        // The quoted title also shows that Escape above left the name unchanged.
        QCOMPARE(WindowHarness::itemIn(note, QStringLiteral("undoText"))->property("text").toString(),
                 QStringLiteral("Deleted “three”"));
        WindowHarness::click(WindowHarness::itemIn(note, QStringLiteral("undoButton")));
        // Undo must restore the selection as well as the entry, which is why the title is compared
        // next.
        QCOMPARE(chats.conversations().size(), 3);
        QCOMPARE(selectedTitle(), QStringLiteral("three"));
        // Waited for, unlike the count, since the note may take a moment to go.
        QTRY_VERIFY(!shown(note));

        // Ctrl+L: straight to the composer.
        QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(harness.item(QStringLiteral("composerInput"))->hasActiveFocus());
        QVERIFY(harness.waitForKeychain());
    }

    // Tab moves on from the composer instead of typing a tab; Shift+Tab comes back.
    void tabLeavesTheComposer()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("one"), 30)});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        QQuickItem *input = harness.item(QStringLiteral("composerInput"));
        input->forceActiveFocus();
        // The typed text is what the later checks compare with: a tab character let into the field
        // would make it differ from "hi".
        WindowHarness::type(input, QStringLiteral("hi"));
        QTest::keyClick(harness.mainWindow(), Qt::Key_Tab);
        QTRY_VERIFY(!input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), QStringLiteral("hi"));
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab, so the test
        // sends it that way.
        QTest::keyClick(harness.mainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), QStringLiteral("hi"));
        QVERIFY(harness.waitForKeychain());
    }

    // Every control that Tab reaches shows that it has the focus: the style's own mark on a
    // control, a focus ring on the others.
    void tabShowsWhereTheFocusIs()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(
            QStringLiteral("one"), 30, {ChatMessage::make(ChatRole::user, QStringLiteral("q"))})});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        QQuickWindow *window = harness.mainWindow();
        harness.item(QStringLiteral("composerInput"))->forceActiveFocus();
        QSet<QQuickItem *> visited;
        // Goes round the focus chain until an item comes up a second time; the 40 steps only bound
        // the loop if the chain is longer or never closes.
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            // Tab must not drop the focus altogether.
            QVERIFY(focused);
            if (visited.contains(focused))
                break;
            visited.insert(focused);
            // visualFocus is the Controls' own flag for focus gained by keyboard. An item without
            // that property yields an invalid variant, which reads as false, and has to show a
            // ring instead.
            const bool styled = focused->property("visualFocus").toBool();
            QQuickItem *ring = WindowHarness::itemIn(focused, QStringLiteral("focusRing"));
            // The composer is accepted by its name alone; how it marks its focus is not examined
            // here.
            const bool framed = focused->objectName() == QLatin1String("composerInput");
            QVERIFY2(
                styled || shown(ring) || framed,
                qPrintable(QStringLiteral("%1 '%2' shows no focus")
                               .arg(QString::fromLatin1(focused->metaObject()->className()), focused->objectName())));
        }
        // Keeps the loop from passing on next to nothing: if Tab stayed on one item, the second
        // press would end the loop with a single entry.
        QVERIFY(visited.size() >= 6);
        QVERIFY(harness.waitForKeychain());
    }

    // The conversation ends with a user's message, so the shortcut has to look back past it to the
    // assistant's. The asterisks in the expected text show that the Markdown source is copied, not
    // the rendered words.
    void ctrlShiftCCopiesTheLastReply()
    {
        WindowHarness harness;
        harness.seedConversations(
            {StoreHarness::conversation(QStringLiteral("one"), 30,
                                        {ChatMessage::make(ChatRole::user, QStringLiteral("q")),
                                         ChatMessage::make(ChatRole::assistant, QStringLiteral("the **answer**")),
                                         ChatMessage::make(ChatRole::user, QStringLiteral("later question"))})});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        // A known value goes in first, so text left on the clipboard by an earlier run cannot
        // satisfy the check.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(harness.mainWindow(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the **answer**"));
        QVERIFY(harness.waitForKeychain());
    }

    // The controls a user acts on carry a name and a role in the accessibility tree.
    void controlsHaveNamesAndRoles()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(
            QStringLiteral("one"), 30, {ChatMessage::make(ChatRole::user, QStringLiteral("q"))})});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        QVERIFY(harness.waitForKeychain());
        // Lists create and lay out their rows during polish, so the tree is read only after that.
        QQuickTest::qWaitForPolish(harness.mainWindow());

        QList<QPair<QAccessible::Role, QString>> controls;
        collectControls(QAccessible::queryAccessibleInterface(harness.mainWindow()), controls);
        QStringList unnamed;
        for (const auto &[role, name] : controls) {
            // A name of nothing but spaces counts as missing. The list holds role numbers, as
            // there is no name to print.
            if (name.trimmed().isEmpty())
                unnamed << QString::number(role);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed roles: ") + unnamed.join(u',')));
        // Role and name must match together, and further controls are allowed. The names are
        // compared in full, so changing a label or the shortcut in it means changing this list.
        const QList<QPair<QAccessible::Role, QString>> expected {
            {QAccessible::PushButton, QStringLiteral("New chat (Ctrl+N)")},
            {QAccessible::List, QStringLiteral("Conversations")},
            {QAccessible::ComboBox, QStringLiteral("Provider")},
            {QAccessible::PushButton, QStringLiteral("Fetch model list from provider")},
            {QAccessible::PushButton, QStringLiteral("Export conversation as Markdown")},
            {QAccessible::PushButton, QStringLiteral("Settings")},
            {QAccessible::EditableText, QStringLiteral("Message")},
            {QAccessible::PushButton, QStringLiteral("Send")},
        };
        for (const auto &control : expected)
            QVERIFY2(controls.contains(control), qPrintable(control.second));
    }

    // A finished reply is announced once, not piece by piece; an error is announced as it appears.
    // What the screen reader reads is the announcer's accessible name, as an alert.
    void repliesAndErrorsAreAnnounced()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        // Connected before anything is sent, so no announcement can be missed.
        QSignalSpy announced(&w.controller(), &ContentController::announcement);
        QQuickItem *announcer = w.find(QStringLiteral("announcer"));
        QVERIFY(announcer);
        // The same interface is kept for the whole test; its name is read anew after each
        // announcement.
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(announcer);
        QVERIFY(alert);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);

        // Three pieces that join to "Hello there"; announcing them one by one would bring the
        // count above one.
        w.server().setChatReply(ProviderWire::openAI,
                                ServerReply::sse(WireLines::openAI({"Hel", "lo ", "there"})).withDelay(5));
        w.find(QStringLiteral("composerInput"))->forceActiveFocus();
        w.type(QStringLiteral("Hi"));
        w.pressKey(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!announced.isEmpty(), 20000);
        // The count is taken only after streaming has ended, so an extra announcement made during
        // the stream is caught as well.
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), 20000);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().toString(), QStringLiteral("Reply ended: Hello there"));
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Reply ended: Hello there"));

        // The expected text is built from the status and the "message" inside the JSON body, not
        // from the raw body.
        w.server().setChatReply(ProviderWire::openAI, ServerReply::status(401, R"({"error":{"message":"bad key"}})"));
        w.type(QStringLiteral("Again"));
        w.pressKey(Qt::Key_Return);
        // The spy still holds the reply's announcement, so the error's is the second.
        QTRY_VERIFY_WITH_TIMEOUT(announced.size() == 2, 20000);
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Provider returned HTTP 401: bad key"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), 20000);
        // Checked again once streaming is over: the failed request must not also be announced as
        // an ended reply.
        QCOMPARE(announced.size(), 2);
        // The row in the transcript carries the same words and the alert role itself, apart from
        // the announcer.
        QAccessibleInterface *error = QAccessible::queryAccessibleInterface(w.find(QStringLiteral("errorRow")));
        QVERIFY(error);
        QCOMPARE(error->role(), QAccessible::AlertMessage);
        QCOMPARE(error->text(QAccessible::Name), QStringLiteral("Provider returned HTTP 401: bad key"));
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
