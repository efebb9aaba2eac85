/*
 * Works through the settings window as a user would: adding and editing providers, fetching
 * models, backups, chat import and snapshots. Each test makes its own WindowHarness, seeds what it
 * needs, and calls openSettings(), which starts the program and keeps the window in m_window. The
 * other helpers look things up in that window, so openSettings() must come first, and seeding
 * before it. Outcomes are checked twice over, in what the controls show and in the stores behind
 * them, which tells typed, shown and saved values apart.
 */
#include "designtokens.h"
#include "engine/providereditorcontroller.h"
#include "engine/settingscontroller.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "windowharness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {
// A missing item counts as hidden, so where its existence matters the pointer has to be checked as
// well.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}
} // namespace

// The settings window as the user meets it: opened with Ctrl+, from the main window, over the
// real provider store, the keyring and a local provider for the model fetch.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

    QQuickWindow *m_window = nullptr;

    // Starts the program, presses the shortcut and sets m_window for the other helpers. Each test
    // replaces the pointer with its own harness's window, so it must not be used beyond that
    // harness. False if the start fails, or if the window does not come up and become active.
    bool openSettings(WindowHarness &harness)
    {
        if (!harness.start())
            return false;
        QTest::keyClick(harness.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
        m_window = harness.settingsWindow();
        // The tests send keys straight away, and a field gets the active focus only in an active
        // window.
        return m_window && QTest::qWaitForWindowExposed(m_window) && QTest::qWaitForWindowActive(m_window);
    }

    // Looks in the settings window; a lookup meant for the main window goes to the harness
    // directly.
    QQuickItem *item(WindowHarness &harness, const QString &name) { return harness.item(name, m_window); }

    // Opens a menu by its button and clicks one entry. False if the menu does not open in time or
    // has no such entry, so callers wrap it in QVERIFY.
    bool clickMenuItem(WindowHarness &harness, const QString &opener, const QString &menu, const QString &entry)
    {
        WindowHarness::click(item(harness, opener));
        if (!QTest::qWaitFor([&] {
                QObject *popup = harness.find(menu, m_window);
                return popup && popup->property("opened").toBool();
            }))
            return false;
        // Sought only after the menu has opened, since its entries need not exist before.
        QQuickItem *target = item(harness, entry);
        if (!target)
            return false;
        WindowHarness::click(target);
        return true;
    }

    // Replaces the text of a field as the user would: focus, select all, type.
    void retype(WindowHarness &harness, const QString &field, const QString &text)
    {
        QQuickItem *input = item(harness, field);
        WindowHarness::click(input);
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text would leave the selected text in place, so clearing a field takes a
        // key of its own.
        if (text.isEmpty())
            QTest::keyClick(m_window, Qt::Key_Backspace);
        else
            WindowHarness::type(input, text);
    }

    // Waits up to 30 seconds for a popup to be fully open, its enter transition included. A popup
    // that does not exist yet counts as not open.
    bool popupOpened(WindowHarness &harness, const QString &name)
    {
        return QTest::qWaitFor(
            [&] {
                QObject *popup = harness.find(name, m_window);
                return popup && popup->property("opened").toBool();
            },
            30000);
    }

    // Tests visible and not opened: a popup stops being opened as soon as its exit transition
    // begins, but stays visible until that ends and could still cover the controls below. A popup
    // that cannot be found does not count as closed.
    bool popupClosed(WindowHarness &harness, const QString &name)
    {
        return QTest::qWaitFor(
            [&] {
                QObject *popup = harness.find(name, m_window);
                return popup && !popup->property("visible").toBool();
            },
            30000);
    }

    // Export Config… and its options: the plain form, or protected with this passphrase.
    bool exportThroughOptions(WindowHarness &harness, const QString &passphrase)
    {
        WindowHarness::click(item(harness, QStringLiteral("exportConfigButton")));
        if (!popupOpened(harness, QStringLiteral("exportOptionsDialog")))
            return false;
        QQuickItem *protect = item(harness, QStringLiteral("protectCheckBox"));
        // Every export through this helper thus also checks that protection is on to begin with.
        if (!protect->property("checked").toBool())
            return false; // protection is the default
        // No passphrase stands for the plain export, so the box is unticked; otherwise both fields
        // get the same text, without which the button stays disabled.
        if (passphrase.isEmpty()) {
            WindowHarness::click(protect);
        } else {
            for (const QString &field :
                 {QStringLiteral("exportPassphraseField"), QStringLiteral("exportPassphraseAgainField")}) {
                WindowHarness::click(item(harness, field));
                WindowHarness::type(item(harness, field), passphrase);
            }
        }
        QQuickItem *confirm = item(harness, QStringLiteral("exportOptionsConfirmButton"));
        if (!confirm->isEnabled())
            return false;
        WindowHarness::click(confirm);
        // True means only that the dialog was confirmed and has gone. Whether the export worked is
        // for the caller to read from the note.
        return popupClosed(harness, QStringLiteral("exportOptionsDialog"));
    }

    // Gives direct access to the window's controller, for state such as the selection that is
    // awkward to read from the controls.
    SettingsController *settings(WindowHarness &harness)
    {
        return harness.controller<SettingsController>(QStringLiteral("settingsController"), m_window);
    }

private slots:
    void initTestCase() { WindowHarness::home(); }

    void addingGroqTwiceThenSavingAKey()
    {
        WindowHarness harness;
        QVERIFY(openSettings(harness));

        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Groq")));
        // The same preset again: it must add a second entry and not reuse the first.
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Groq")));
        // A copy of the list as it stands after both additions. Later checks on the key ask the
        // store again, since this copy does not change.
        const Providers providers = harness.providers().providers();
        QCOMPARE(providers.size(), 2);
        QCOMPARE(providers.at(1).name, QStringLiteral("Groq"));
        // Names may repeat, so the id is what tells providers apart.
        QVERIFY(providers.at(0).id != providers.at(1).id);
        QCOMPARE(settings(harness)->selectedRow(), 1);
        QVERIFY(item(harness, QStringLiteral("providerRow1"))->property("highlighted").toBool());
        // Adding moves the settings to the new row, but the provider selected in the store remains
        // the first one added.
        QCOMPARE(harness.providers().selectedID(), providers.at(0).id);
        QVERIFY(!shown(harness.item(QStringLiteral("emptyProvidersView"))));

        // The second Groq has no key: its row carries the mark until a key is saved.
        QQuickItem *row = item(harness, QStringLiteral("providerRow1"));
        // Searched within the row, because the mark has the same object name in every row.
        QQuickItem *mark = row->findChild<QQuickItem *>(QStringLiteral("noKeyMark"));
        QVERIFY(shown(mark));
        QQuickItem *keyField = item(harness, QStringLiteral("apiKeyField"));
        QCOMPARE(keyField->property("placeholderText").toString(), QStringLiteral("Paste API key"));
        retype(harness, QStringLiteral("apiKeyField"), QStringLiteral("gsk-secret"));
        QCOMPARE(keyField->property("text").toString(), QStringLiteral("gsk-secret"));
        // The field holds the real key in text, while displayText is what it paints; the key must
        // not be readable there.
        QVERIFY(!keyField->property("displayText").toString().contains(QStringLiteral("secret")));
        // Typing alone stores nothing: the mark stays, and "saved" is not shown, until Save is
        // clicked.
        QVERIFY(shown(mark));
        QVERIFY(!shown(item(harness, QStringLiteral("savedMark"))));

        WindowHarness::click(item(harness, QStringLiteral("saveButton")));
        QVERIFY(shown(item(harness, QStringLiteral("savedMark"))));
        QVERIFY(!shown(mark));
        // The second entry got the key, matched by position because both carry the same name.
        QCOMPARE(harness.providers().providers().at(1).apiKey, QStringLiteral("gsk-secret"));
        // Lets the keychain finish before the harness goes out of scope at the end of the test.
        QVERIFY(harness.waitForKeychain());
    }

    // Two rows, so the test below runs twice, each time in a new window: once plain and once with
    // the error text taking up space.
    void aNewProvidersFieldsAreInViewWithoutScrolling_data()
    {
        QTest::addColumn<bool>("saveRefused");
        QTest::newRow("as added") << false;
        // The reason under Save takes room from the form: the key it is about stays in view.
        QTest::newRow("Save refused") << true;
    }

    // In the window's fixed size, what a new provider needs is in view without scrolling, whole
    // and apart: its fields up to the key, Save, and the window's own actions below.
    void aNewProvidersFieldsAreInViewWithoutScrolling()
    {
        QFETCH(bool, saveRefused);
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Groq")));
        if (saveRefused) {
            WindowHarness::click(item(harness, QStringLiteral("apiKeyField")));
            // Pasted, not typed, because the key needs a line break inside it for Save to refuse.
            QGuiApplication::clipboard()->setText(QStringLiteral("gsk-pasted\nX-Injected: 1"));
            QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
            WindowHarness::click(item(harness, QStringLiteral("saveButton")));
            QVERIFY(shown(item(harness, QStringLiteral("saveError"))));
        }
        // Positions are final only after the pending layout has been done; measured earlier, the
        // rectangles could be out of date.
        QQuickTest::qWaitForPolish(m_window);
        QQuickItem *scroller = item(harness, QStringLiteral("providerFormScroller"));
        QVERIFY(scroller);
        // The visible part of the form in scene coordinates, the same in which the controls are
        // measured below, so the two can be compared directly.
        const QRectF viewport = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        const QRectF window(0, 0, m_window->width(), m_window->height());
        QList<QRectF> placed;
        // Checks that a control is shown, overlaps none of those checked before it, and lies
        // wholly inside the given area. Each rectangle is remembered in placed, which carries over
        // between the loops, so Save is compared with the form's fields too.
        const auto placedWhole = [&](const QString &name, const QRectF &within) {
            QQuickItem *control = item(harness, name);
            if (!shown(control))
                return false;
            const QRectF rect = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            // Rectangles that only share an edge do not intersect: one from 0 to 20 and the next
            // from 20 to 40 pass, while one starting at 19 fails.
            for (const QRectF &other : std::as_const(placed))
                if (rect.intersects(other))
                    return false;
            placed.append(rect);
            // A control without width or height would pass the other checks while showing nothing,
            // so it is turned down here.
            return within.contains(rect) && rect.width() > 0 && rect.height() > 0;
        };
        // These belong to the scrolling form and must fit in its visible part; the next group sits
        // outside the form and needs only to be within the window.
        for (const char *name : {"nameField", "typePicker", "baseURLField", "modelField", "fetchModelsButton",
                                 "noKeyCheck", "apiKeyField"})
            QVERIFY2(placedWhole(QString::fromLatin1(name), viewport), name);
        for (const char *name : {"saveButton", "conversationDefaultsButton", "appearancePicker", "exportConfigButton",
                                 "importConfigButton", "importChatsButton", "snapshotsButton"})
            QVERIFY2(placedWhole(QString::fromLatin1(name), window), name);
        // The error comes last, so it is compared with every control placed before it.
        if (saveRefused)
            QVERIFY(placedWhole(QStringLiteral("saveError"), window));
        QVERIFY(harness.waitForKeychain());
    }

    // Dark chosen: every mark in the settings and the main window is drawn in a colour that shows
    // on the dark scheme, none in the black its drawing is made in.
    void theMarksShowInDark()
    {
        WindowHarness harness;
        harness.seedProviders({Provider {QUuid::createUuid(),
                                         QStringLiteral("Groq"),
                                         ProviderWire::openAI,
                                         QStringLiteral("https://api.groq.com/openai/v1"),
                                         QStringLiteral("m"),
                                         {},
                                         QString()}});
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("Trip plans"), 20)});
        QVERIFY(openSettings(harness));
        QQuickItem *picker = item(harness, QStringLiteral("appearancePicker"));
        picker->forceActiveFocus();
        // Two steps down are expected to reach "Dark"; the comparison that follows stops the test
        // if the entries are ever reordered.
        QTest::keyClick(m_window, Qt::Key_Down);
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Dark"));
        const DesignScheme dark = DesignTokens::darkScheme();
        // Both windows have to take up the new scheme before any colour is read from them.
        QQuickTest::qWaitForPolish(m_window);
        QQuickTest::qWaitForPolish(harness.mainWindow());
        // Counts the marks examined, so that the loops cannot pass by finding nothing.
        int marks = 0;
        // The settings window's marks all sit on the window or the surface; the main window's
        // also on fills of their own (the accent of Send), so there only their tint is checked.
        for (QQuickWindow *window : {m_window, harness.mainWindow()}) {
            QList<QQuickItem *> items {window->contentItem()};
            // The list grows while it is walked, level by level. An index is used because
            // appending may move the storage and invalidate iterators, and the size is read anew
            // each round.
            for (qsizetype next = 0; next < items.size(); ++next)
                items.append(items.at(next)->childItems());
            for (QQuickItem *mark : std::as_const(items)) {
                // Icons are recognised by class name. Hidden ones are left out, as are those with
                // an opacity of their own below one half.
                if (!mark->inherits("QQuickIconImage") || !mark->isVisible() || mark->opacity() < 0.5)
                    continue;
                ++marks;
                const QColor ink = mark->property("color").value<QColor>();
                const QString where = mark->property("source").toString();
                // A fully transparent colour means that no tint is applied and the icon shows as
                // it was drawn.
                QVERIFY2(ink.alpha() > 0, qPrintable(where + QStringLiteral(" is drawn untinted")));
                if (window != m_window)
                    continue;
                // A mark may sit on either background, so its colour must reach the ratio on both.
                for (const QColor &ground : {dark.window, dark.surface})
                    QVERIFY2(
                        DesignTokens::contrast(ink, ground) >= 3,
                        qPrintable(where + QStringLiteral(": ") + ink.name() + QStringLiteral(" on ") + ground.name()));
            }
        }
        // If the icon class were renamed, no item would match and the loops would check nothing;
        // this line would then fail.
        QVERIFY(marks >= 3);
        QVERIFY(harness.waitForKeychain());
    }

    // Reopened, the window shows what is stored now, not what it showed or was typed before; Save
    // writes only what was edited in it.
    void reopeningShowsTheStoredStateAndSaveWritesOnlyEdits()
    {
        WindowHarness harness;
        // Given a model, a cached list and a key, so that each can be checked for surviving a Save
        // that edits only the name.
        const Provider stored {QUuid::createUuid(),       QStringLiteral("Groq"),
                               ProviderWire::openAI,      QStringLiteral("http://127.0.0.1:9/v1"),
                               QStringLiteral("alpha"),   {QStringLiteral("alpha"), QStringLiteral("beta")},
                               QStringLiteral("gsk-kept")};
        harness.seedProviders({stored});
        QVERIFY(openSettings(harness));
        // The stored key goes through the keychain, so it has to be settled before the provider is
        // read and updated below.
        QVERIFY(harness.waitForKeychain());
        QTRY_COMPARE(item(harness, QStringLiteral("modelField"))->property("text").toString(), QStringLiteral("alpha"));
        retype(harness, QStringLiteral("nameField"), QStringLiteral("never saved"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // Escape hides the window without destroying it, so m_window can be used again when it
        // reopens.
        QTRY_VERIFY(!m_window->isVisible());

        // Meanwhile the header picks another model and refreshes the list.
        Provider changed = harness.providers().providers().first();
        // Goes through the store and not the window, as a change made elsewhere in the program
        // would.
        changed.model = QStringLiteral("gamma");
        changed.cachedModels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                QStringLiteral("gamma")};
        harness.providers().update(changed);

        // The shortcut is sent to the main window, which must be active again to take it.
        harness.mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(harness.mainWindow()));
        QTest::keyClick(harness.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The unsaved name is dropped on reopening and the stored one shown.
        QCOMPARE(item(harness, QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Groq"));
        QCOMPARE(item(harness, QStringLiteral("modelField"))->property("text").toString(), QStringLiteral("gamma"));
        // The number is the size of the cached list, now five names instead of two.
        QCOMPARE(item(harness, QStringLiteral("chooseModelButton"))->property("text").toString(),
                 QStringLiteral("Choose (5)"));

        // An edit of the name alone: the model and the list stay as the header left them.
        changed.model = QStringLiteral("d");
        harness.providers().update(changed);
        // While the window is open, a field that was not edited follows the store.
        QTRY_COMPARE(item(harness, QStringLiteral("modelField"))->property("text").toString(), QStringLiteral("d"));
        retype(harness, QStringLiteral("nameField"), QStringLiteral("Fast"));
        // Changed once more after the name was edited. Were Save to write back the whole form as
        // it was when the name was typed, the model would return to "d"; it has to stay "c".
        changed.model = QStringLiteral("c");
        harness.providers().update(changed);
        WindowHarness::click(item(harness, QStringLiteral("saveButton")));
        const Provider saved = harness.providers().providers().first();
        QCOMPARE(saved.name, QStringLiteral("Fast"));
        QCOMPARE(saved.model, QStringLiteral("c"));
        QCOMPARE(saved.cachedModels, changed.cachedModels);
        // The key was not touched in the window and must come through the Save unchanged.
        QCOMPARE(saved.apiKey, QStringLiteral("gsk-kept"));
        QVERIFY(harness.waitForKeychain());
    }

    // A key typed into a new provider and closed without Save is not shown again: nothing was stored.
    void aKeyTypedButNotSavedIsGoneOnReopening()
    {
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Groq")));
        // Adding the preset has already stored the provider; only the key typed now is still
        // unsaved.
        retype(harness, QStringLiteral("apiKeyField"), QStringLiteral("gsk-typed"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_window->isVisible());

        harness.mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(harness.mainWindow()));
        QTest::keyClick(harness.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The field is filled from the store again, and the store has no key.
        QCOMPARE(item(harness, QStringLiteral("apiKeyField"))->property("text").toString(), QString());
        // The provider itself remains, with an empty key.
        QCOMPARE(harness.providers().providers().first().apiKey, QString());
        QVERIFY(harness.waitForKeychain());
    }

    // The preset menu in its two groups; a local server's preset takes no key: no key field, no
    // mark, and its connection test says how it went in plain words.
    void aLocalServerPresetTakesNoKeyAndTestsItsConnection()
    {
        // Declared before the harness, so it is destroyed after it and can answer for as long as
        // the program runs.
        ProviderServer server;
        server.setModelsReply(ServerReply::models({QStringLiteral("llama3.2"), QStringLiteral("qwen2.5")}));
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        // Opened by hand and not with clickMenuItem, because the entries are to be read while the
        // menu is open.
        WindowHarness::click(item(harness, QStringLiteral("addProviderButton")));
        QObject *menu = harness.find(QStringLiteral("presetMenu"), m_window);
        QTRY_VERIFY(menu && menu->property("opened").toBool());
        QStringList entries;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            // Called by name at run time, since the menu is held as a plain QObject. The entry is
            // returned through the pointer set just above.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            entries.append(entry->objectName());
        }
        // Built from the same preset lists the program offers, so a new preset needs no change
        // here. What is fixed is the grouping: the cloud heading and its presets, a separator,
        // then the local heading and its presets.
        QStringList expected {QStringLiteral("presetGroup:cloud")};
        for (int index : SettingsController::cloudPresets())
            expected.append(QStringLiteral("preset:") + Provider::presets().at(index).name);
        // The separator has no object name, so it takes part in the comparison as an empty string.
        expected.append(QString()); // the separator
        expected.append(QStringLiteral("presetGroup:local"));
        for (int index : SettingsController::localPresets())
            expected.append(QStringLiteral("preset:") + Provider::presets().at(index).name);
        QCOMPARE(entries, expected);
        WindowHarness::click(item(harness, QStringLiteral("preset:Ollama (local)")));
        QTRY_COMPARE(harness.providers().providers().size(), 1);

        QVERIFY(!shown(item(harness, QStringLiteral("apiKeyField"))));
        QVERIFY(item(harness, QStringLiteral("noKeyCheck"))->property("checked").toBool());
        // The mark is looked for inside the row; a missing one passes as well as a hidden one.
        QVERIFY(!shown(
            item(harness, QStringLiteral("providerRow0"))->findChild<QQuickItem *>(QStringLiteral("noKeyMark"))));
        QVERIFY(!shown(item(harness, QStringLiteral("unencryptedWarning"))));
        // Not saved before the test button is clicked, so the connection test has to use the
        // address as typed.
        retype(harness, QStringLiteral("baseURLField"), server.baseUrl());
        WindowHarness::click(item(harness, QStringLiteral("testConnectionButton")));
        QQuickItem *result = item(harness, QStringLiteral("connectionTestResult"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(result), 30000);
        // The time differs from run to run, so only its form is matched. The count of 2 comes from
        // the two models the server was given.
        QVERIFY2(QRegularExpression(QStringLiteral("^Connected in \\d+ ms — 2 models$"))
                     .match(result->property("text").toString())
                     .hasMatch(),
                 qPrintable(result->property("text").toString()));
        // With no key there must be no such header at all, not even an empty one.
        QVERIFY(!server.requests().last().hasHeader("Authorization"));
        QVERIFY(harness.waitForKeychain());
    }

    // The selected provider's defaults for new conversations, from their button; a refused value
    // keeps Save disabled and says why.
    void editingAProvidersDefaultsForNewConversations()
    {
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Anthropic")));
        WindowHarness::click(item(harness, QStringLiteral("conversationDefaultsButton")));
        QVERIFY(QTest::qWaitFor([&] {
            QObject *popup = harness.find(QStringLiteral("conversationDefaultsPopup"), m_window);
            return popup && popup->property("opened").toBool();
        }));
        WindowHarness::click(item(harness, QStringLiteral("defaultSystemPromptField")));
        // Typed without clearing the field first: a new provider has no default prompt, and the
        // exact comparison below would show any text left in it.
        WindowHarness::type(item(harness, QStringLiteral("defaultSystemPromptField")), QStringLiteral("Be brief."));
        // This value is refused for the provider added here, while 0.5 further down is accepted,
        // so the same field is seen in both states.
        retype(harness, QStringLiteral("defaultTemperatureField"), QStringLiteral("1.5"));
        QTRY_VERIFY(shown(item(harness, QStringLiteral("conversationDefaultsProblem"))));
        QVERIFY(!item(harness, QStringLiteral("saveConversationDefaults"))->isEnabled());
        retype(harness, QStringLiteral("defaultTemperatureField"), QStringLiteral("0.5"));
        QTRY_VERIFY(item(harness, QStringLiteral("saveConversationDefaults"))->isEnabled());
        WindowHarness::click(item(harness, QStringLiteral("saveConversationDefaults")));

        // Read from the store after Save, so it shows what was kept and not what the popup holds.
        const ConversationSettings stored = harness.providers().providers().first().conversationDefaults;
        QCOMPARE(stored.systemPrompt, QStringLiteral("Be brief."));
        // Compared exactly, which is sound here because 0.5 has an exact binary form.
        QCOMPARE(stored.parameters.temperature, std::optional(0.5));
        // Saving closes the popup without a further click; the wait allows for its closing.
        QTRY_VERIFY(!harness.find(QStringLiteral("conversationDefaultsPopup"), m_window)->property("opened").toBool());
        QVERIFY(harness.waitForKeychain());
    }

    // A pasted key with a control character: Save says why it wrote nothing, under the form.
    void aPastedKeyWithAControlCharacterIsNotSaved()
    {
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Groq")));
        QQuickItem *keyField = item(harness, QStringLiteral("apiKeyField"));
        WindowHarness::click(keyField);
        QGuiApplication::clipboard()->setText(QStringLiteral("gsk-pasted\r\nX-Injected: 1"));
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
        // The field takes a pasted line break as it is.
        QCOMPARE(keyField->property("text").toString(), QStringLiteral("gsk-pasted\r\nX-Injected: 1"));
        QQuickItem *error = item(harness, QStringLiteral("saveError"));
        // The paste alone raises no error; the key is judged when Save is clicked.
        QVERIFY(!shown(error));

        WindowHarness::click(item(harness, QStringLiteral("saveButton")));
        QVERIFY(shown(error));
        // The whole sentence is compared, so a change to the message has to be made here too.
        QCOMPARE(error->property("text").toString(),
                 QStringLiteral("The API key contains control characters (such as a line break) and was not saved. "
                                "Paste the key alone."));
        QVERIFY(!shown(item(harness, QStringLiteral("savedMark"))));
        // The refused key was not stored even in part: the provider still has none.
        QCOMPARE(harness.providers().providers().first().apiKey, QString());

        retype(harness, QStringLiteral("apiKeyField"), QStringLiteral("gsk-typed"));
        WindowHarness::click(item(harness, QStringLiteral("saveButton")));
        // A Save that succeeds takes the earlier error away.
        QVERIFY(!shown(error));
        QVERIFY(shown(item(harness, QStringLiteral("savedMark"))));
        QCOMPARE(harness.providers().providers().first().apiKey, QStringLiteral("gsk-typed"));
        QVERIFY(harness.waitForKeychain());
    }

    void fetchingModelsFromTheEditor()
    {
        ProviderServer server;
        QStringList names;
        // Pads the number to two digits in base 10, so 7 gives "m07" and 12 gives "m12".
        for (int i = 1; i <= 12; ++i)
            names.append(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')));
        // The delay makes the reply arrive after the click has returned, which is why the result
        // is polled below.
        server.setModelsReply(ServerReply::models(names).withDelay(30));
        WindowHarness harness;
        QVERIFY(openSettings(harness));
        QVERIFY(clickMenuItem(harness, QStringLiteral("addProviderButton"), QStringLiteral("presetMenu"),
                              QStringLiteral("preset:Custom (OpenAI-compatible)")));

        QQuickItem *error = item(harness, QStringLiteral("fetchError"));
        // Both the key and the model are still missing; the message about the key is the one
        // expected.
        WindowHarness::click(item(harness, QStringLiteral("fetchModelsButton")));
        QVERIFY(shown(error));
        QCOMPARE(error->property("text").toString(), QStringLiteral("Paste your API key first."));

        retype(harness, QStringLiteral("apiKeyField"), QStringLiteral("test-key"));
        // Blanks alone count as no address, so the second message must appear now that a key is
        // present.
        retype(harness, QStringLiteral("baseURLField"), QStringLiteral("   "));
        WindowHarness::click(item(harness, QStringLiteral("fetchModelsButton")));
        QCOMPARE(error->property("text").toString(), QStringLiteral("Set the Base URL first."));

        retype(harness, QStringLiteral("baseURLField"), server.baseUrl());
        WindowHarness::click(item(harness, QStringLiteral("fetchModelsButton")));
        // The old error goes as soon as a fetch starts, before its reply is in.
        QVERIFY(!shown(error));
        QTRY_VERIFY(shown(item(harness, QStringLiteral("chooseModelButton"))));
        QCOMPARE(item(harness, QStringLiteral("chooseModelButton"))->property("text").toString(),
                 QStringLiteral("Choose (12)"));
        QVERIFY(clickMenuItem(harness, QStringLiteral("chooseModelButton"), QStringLiteral("chooseModelMenu"),
                              QStringLiteral("choose:m07")));
        QTRY_COMPARE(item(harness, QStringLiteral("modelField"))->property("text").toString(), QStringLiteral("m07"));
        // Choosing a model only fills the field, and it reaches the store with Save. The fetched
        // list, checked next, is stored without one.
        QCOMPARE(harness.providers().providers().first().model, QString());
        QCOMPARE(harness.providers().providers().first().cachedModels, names);
        QVERIFY(harness.waitForKeychain());
    }

    void aPlainHttpBaseURLWarnsThatTheKeyIsSentUnencrypted()
    {
        WindowHarness harness;
        // Starts on https, so the warning is hidden at first and can only come from the edits
        // below.
        harness.seedProviders({{QUuid::createUuid(),
                                QStringLiteral("a"),
                                ProviderWire::openAI,
                                QStringLiteral("https://api.example.com/v1"),
                                {},
                                {},
                                {}}});
        QVERIFY(openSettings(harness));
        QQuickItem *warning = item(harness, QStringLiteral("unencryptedWarning"));
        // The pointer is tested too: shown() alone would take a missing warning for a hidden one.
        QVERIFY(warning && !shown(warning));

        // Typed and not saved: the warning follows the text in the field.
        retype(harness, QStringLiteral("baseURLField"), QStringLiteral("http://api.example.com/v1"));
        QTRY_VERIFY(shown(warning));
        QCOMPARE(warning->property("text").toString(), QStringLiteral("The key will be sent unencrypted"));
        // Also plain http, but the key does not leave this machine, so there is no warning.
        retype(harness, QStringLiteral("baseURLField"), QStringLiteral("http://localhost:8080/v1"));
        QTRY_VERIFY(!shown(warning));
    }

    void removingProvidersDownToNone()
    {
        WindowHarness harness;
        const Provider a {QUuid::createUuid(), QStringLiteral("a"), ProviderWire::openAI, {}, {}, {}, {}};
        const Provider b {QUuid::createUuid(), QStringLiteral("b"), ProviderWire::anthropic, {}, {}, {}, {}};
        harness.seedProviders({a, b});
        QVERIFY(openSettings(harness));
        // The window opens on the first of the seeded providers.
        QCOMPARE(settings(harness)->selection(), a.id);
        WindowHarness::click(item(harness, QStringLiteral("providerRow1")));
        QCOMPARE(settings(harness)->selection(), b.id);
        QCOMPARE(item(harness, QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("b"));

        WindowHarness::click(item(harness, QStringLiteral("removeProviderButton")));
        // With the last row removed, the selection falls back to the one that remains, and the
        // form follows it.
        QCOMPARE(settings(harness)->selection(), a.id);
        QCOMPARE(item(harness, QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("a"));
        WindowHarness::click(item(harness, QStringLiteral("removeProviderButton")));
        QVERIFY(harness.providers().providers().isEmpty());
        QVERIFY(shown(item(harness, QStringLiteral("noProviderPlaceholder"))));
        // With nothing left to select, the button must not offer another removal.
        QVERIFY(!item(harness, QStringLiteral("removeProviderButton"))->isEnabled());
        // Looked up through the harness, as this view belongs to the main window, which has to
        // notice the empty list as well.
        QVERIFY(shown(harness.item(QStringLiteral("emptyProvidersView"))));
    }

    void theBackupBarReportsEachOutcome()
    {
        WindowHarness harness;
        harness.seedProviders(
            {{QUuid::createUuid(), QStringLiteral("a"), ProviderWire::openAI, {}, {}, {}, QStringLiteral("sk-a")}});
        QVERIFY(openSettings(harness));
        QVERIFY(harness.waitForKeychain());
        QQuickItem *note = item(harness, QStringLiteral("backupNote"));
        QVERIFY(!shown(note));

        const QString path = WindowHarness::home().path() + QStringLiteral("/orvane-config.json");
        // The harness's file chooser replies with this path whenever it is asked, so no file
        // dialog opens, and the import below reads the file that the export wrote.
        harness.fileChooser().answer = path;
        // An empty passphrase takes the plain form, so the import that follows has nothing to ask
        // for.
        QVERIFY(exportThroughOptions(harness, QString()));
        QVERIFY(shown(note));
        QCOMPARE(note->property("text").toString(), QStringLiteral("Config exported."));
        QCOMPARE(harness.fileChooser().saveRequests.size(), 1);
        QCOMPARE(harness.fileChooser().saveRequests.last().proposedName, QStringLiteral("orvane-config.json"));

        WindowHarness::click(item(harness, QStringLiteral("importConfigButton")));
        QCOMPARE(note->property("text").toString(), QStringLiteral("Config imported."));

        // No answer means that the user closed the file dialog.
        harness.fileChooser().answer = std::nullopt;
        QVERIFY(exportThroughOptions(harness, QString()));
        // A cancelled export reports nothing, so the note of the import before it stays.
        QCOMPARE(note->property("text").toString(), QStringLiteral("Config imported."));
    }

    void importChatsThenRestoreFromTheSnapshotList()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("mine"), 10)});
        QVERIFY(openSettings(harness));
        // The macro is a string literal that the compiler joins with the file name after it, so it
        // has to be defined in the build with its quotes.
        harness.fileChooser().answer = QStringLiteral(ORVANE_IMPORT_FIXTURES "/chatgpt-conversations.json");
        WindowHarness::click(item(harness, QStringLiteral("importChatsButton")));
        QQuickItem *note = item(harness, QStringLiteral("historyNote"));
        // The import runs on after the click, so the note is awaited with a long limit.
        QTRY_VERIFY_WITH_TIMEOUT(shown(note), 30000);
        // Only the beginning is compared; the note may go on after the count.
        QVERIFY(note->property("text").toString().startsWith(QStringLiteral("Imported 2 conversations.")));
        // The seeded conversation stays, and the two imported ones are added to it.
        QCOMPARE(harness.conversations().conversations().size(), 3);
        QVERIFY(!shown(item(harness, QStringLiteral("importProgress"))));

        WindowHarness::click(item(harness, QStringLiteral("snapshotsButton")));
        QVERIFY(popupOpened(harness, QStringLiteral("snapshotsDialog")));
        // Restoring needs a chosen row, and none is chosen when the dialog opens.
        QVERIFY(!item(harness, QStringLiteral("restoreSnapshotButton"))->isEnabled());
        QQuickItem *row = nullptr;
        // The rows may appear after the dialog has opened; the assignment in the condition keeps
        // the one found.
        QTRY_VERIFY((row = item(harness, QStringLiteral("snapshotRow0"))));
        WindowHarness::click(row);
        WindowHarness::click(item(harness, QStringLiteral("restoreSnapshotButton")));
        // Going from three back to one shows that this snapshot dates from before the import, and
        // that restoring replaces the conversations instead of merging them.
        QCOMPARE(harness.conversations().conversations().size(), 1);
        QCOMPARE(harness.conversations().conversations().first().title, QStringLiteral("mine"));
        // The rest of the text names the snapshot and differs from run to run, so only the
        // beginning is compared.
        QTRY_VERIFY(item(harness, QStringLiteral("snapshotNote"))
                        ->property("text")
                        .toString()
                        .startsWith(QStringLiteral("Restored the snapshot of ")));
    }

    void aProtectedBackupThroughItsPrompts()
    {
        WindowHarness harness;
        harness.seedProviders(
            {{QUuid::createUuid(), QStringLiteral("p"), ProviderWire::openAI, {}, {}, {}, QStringLiteral("sk-p")}});
        QVERIFY(openSettings(harness));
        QVERIFY(harness.waitForKeychain());
        QQuickItem *note = item(harness, QStringLiteral("backupNote"));
        // Given to the chooser for the export and for every import below, so all of them use the
        // same file.
        const QString path = WindowHarness::home().path() + QStringLiteral("/protected-config.json");
        harness.fileChooser().answer = path;

        // Two different passphrases do not export.
        WindowHarness::click(item(harness, QStringLiteral("exportConfigButton")));
        QVERIFY(popupOpened(harness, QStringLiteral("exportOptionsDialog")));
        // The fields are filled by hand here, because exportThroughOptions() always enters the
        // same passphrase twice.
        WindowHarness::click(item(harness, QStringLiteral("exportPassphraseField")));
        WindowHarness::type(item(harness, QStringLiteral("exportPassphraseField")), QStringLiteral("one"));
        WindowHarness::click(item(harness, QStringLiteral("exportPassphraseAgainField")));
        WindowHarness::type(item(harness, QStringLiteral("exportPassphraseAgainField")), QStringLiteral("two"));
        QVERIFY(!item(harness, QStringLiteral("exportOptionsConfirmButton"))->isEnabled());
        WindowHarness::click(item(harness, QStringLiteral("exportOptionsCancelButton")));
        QVERIFY(popupClosed(harness, QStringLiteral("exportOptionsDialog")));
        // The file is asked for only after the options are confirmed, so cancelling them must
        // leave no request behind.
        QVERIFY(harness.fileChooser().saveRequests.isEmpty());

        QVERIFY(exportThroughOptions(harness, QStringLiteral("secret")));
        // Polled, unlike the note of the plain export, since a protected one may finish after the
        // dialog has closed.
        QTRY_COMPARE(note->property("text").toString(), QStringLiteral("Config exported."));
        QVERIFY(harness.fileChooser().saveRequests.last().message.startsWith(QStringLiteral("Protected")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks through the raw bytes, so the key would be found wherever in the file it stood in
        // the open.
        QVERIFY(!file.readAll().contains("sk-p"));

        // The import asks for the passphrase; a wrong one says so and changes nothing.
        const Providers before = harness.providers().providers();
        WindowHarness::click(item(harness, QStringLiteral("importConfigButton")));
        QVERIFY(popupOpened(harness, QStringLiteral("passphraseDialog")));
        QQuickItem *field = item(harness, QStringLiteral("importPassphraseField"));
        QTRY_VERIFY(field->hasActiveFocus());
        // Differs from the right passphrase only in the case of its last letter.
        WindowHarness::type(field, QStringLiteral("secreT"));
        WindowHarness::click(item(harness, QStringLiteral("passphraseConfirmButton")));
        // The prompt closes after a wrong passphrase too; the failure is told in the note, and
        // another try starts from the import button.
        QVERIFY(popupClosed(harness, QStringLiteral("passphraseDialog")));
        QCOMPARE(note->property("text").toString(),
                 QStringLiteral("Import failed: the passphrase is wrong, or the file was changed or damaged."));
        // Compares the whole list, keys included, so that a partly applied import would show.
        QCOMPARE(harness.providers().providers(), before);

        // Escape cancels the prompt.
        WindowHarness::click(item(harness, QStringLiteral("importConfigButton")));
        QVERIFY(popupOpened(harness, QStringLiteral("passphraseDialog")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(popupClosed(harness, QStringLiteral("passphraseDialog")));
        // Cancelling has to clear the waiting import in the controller as well as close the
        // prompt.
        QVERIFY(!settings(harness)->backupPassphraseNeeded());

        WindowHarness::click(item(harness, QStringLiteral("importConfigButton")));
        QVERIFY(popupOpened(harness, QStringLiteral("passphraseDialog")));
        // The same field as before is used: the dialog is reused, so the pointer taken at the
        // first prompt still holds.
        QTRY_VERIFY(field->hasActiveFocus());
        WindowHarness::type(field, QStringLiteral("secret"));
        // Return confirms as the button does, which covers the second way to submit.
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(popupClosed(harness, QStringLiteral("passphraseDialog")));
        QTRY_COMPARE(note->property("text").toString(), QStringLiteral("Config imported."));
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
