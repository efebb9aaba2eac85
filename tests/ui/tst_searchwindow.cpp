/*
 * Runs the main window over seeded stores and checks search, the find bar, folders and pins
 * through keys and clicks. Every test seeds its conversations, and providers or folders where
 * needed, before it calls start(), so the window opens on that data. Results are read from the
 * shown items, looked up by object name, as well as from the stores behind them, mostly by polling
 * because the window catches up through the event loop. Each test ends by flushing the
 * conversation store.
 */
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "windowharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Longer than the five seconds QTRY allows by default; used for the wait on the search results.
constexpr int waitMs = 30000;

// A missing item counts as hidden, so a negated check also passes when the item was not created.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// A complete provider with a model and a key, under a new id at each call. Its address is on this
// machine, and no test here sends a message.
Provider provider()
{
    return {QUuid::createUuid(),  QStringLiteral("p"),
            ProviderWire::openAI, QStringLiteral("http://127.0.0.1:9/v1"),
            QStringLiteral("m"),  {},
            QStringLiteral("key")};
}

// Right-clicks the opener and waits until the menu has fully opened, so that its entries can take
// the next click. False if the menu is missing or does not open in time.
bool openMenu(WindowHarness &harness, const QString &opener, const QString &menu)
{
    WindowHarness::click(harness.item(opener), Qt::RightButton);
    return QTest::qWaitFor([&] {
        QObject *popup = harness.find(menu);
        return popup && popup->property("opened").toBool();
    });
}

// The pieces of text marked in the window's text items, in the order of the items.
QStringList markedTexts(QQuickWindow *window)
{
    QStringList marked;
    QList<QQuickItem *> items {window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        // Children go in front of the items still waiting, which keeps the order of the tree: with
        // A and B waiting and A holding a1 and a2, the list becomes a1, a2, B.
        items = item->childItems() + items;
        // Only visible text editors are read. Their children, and those of skipped items, are
        // already in the list.
        if (!item->inherits("QQuickTextEdit") || !item->isVisible())
            continue;
        auto *document = item->property("textDocument").value<QQuickTextDocument *>();
        for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next()) {
            // The marks are read from the layout's extra formats, which are drawn over the text
            // without being part of the document's content.
            for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
                // A background is what tells a match mark from formats that change only the
                // letters. The range counts from the start of its block, so it cuts the block's
                // text directly.
                if (range.format.background().style() != Qt::NoBrush)
                    marked.append(block.text().mid(range.start, range.length));
            }
        }
    }
    return marked;
}

} // namespace

// Search, find and pins in the real main window, from the keyboard and the row menu.
class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        WindowHarness::home();
    }

    // Ctrl+K, words typed, Return: the conversation opens with the find bar on its matches,
    // F3 moves through them and Escape closes the bar.
    void searchOpensTheConversationAtItsMatches()
    {
        WindowHarness harness;
        // The two messages hold "Lisbon" twice and "layers" twice, once between markup tags and
        // once in a code block: four matches for the find bar.
        const Conversation trip = StoreHarness::conversation(
            QStringLiteral("Trip"), 20,
            {ChatMessage::make(ChatRole::user, QStringLiteral("A week in Lisbon?")),
             ChatMessage::make(ChatRole::assistant,
                               QStringLiteral("Lisbon in May is mild; pack <b>layers</b>.\n\n```\nlayers = 3\n```"))});
        harness.seedConversations({trip, StoreHarness::conversation(QStringLiteral("Other"), 30)});
        harness.seedProviders({provider()});
        QVERIFY(harness.start());
        QQuickWindow *window = harness.mainWindow();

        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QQuickItem *field = harness.item(QStringLiteral("searchField"));
        QTRY_VERIFY(field->hasActiveFocus());
        // Upper case in the query shows that the search ignores case; the snippet must still keep
        // the text's own "Lisbon".
        WindowHarness::type(field, QStringLiteral("LISBON layers"));
        // Answers to the words typed so far come first; the last one marks both words.
        const auto snippet = [&] {
            // Looked up at every poll, since new answers may replace the result rows while the
            // words are being typed.
            QQuickItem *item = harness.item(QStringLiteral("searchSnippet"));
            return item && item->isVisible() ? item->property("text").toString() : QString();
        };
        // The text's own markup shows as text; only the match marks are bold.
        QTRY_VERIFY_WITH_TIMEOUT(snippet().contains(QStringLiteral("&lt;b&gt;<b>layers</b>&lt;/b&gt;")), waitMs);
        QVERIFY2(snippet().contains(QStringLiteral("<b>Lisbon</b>")), qPrintable(snippet()));
        QVERIFY(!shown(harness.item(QStringLiteral("conversationList"))));
        // Results count from 0, and "Other" does not match, so there must be no second one.
        QTRY_VERIFY(!shown(harness.item(QStringLiteral("searchResult1"))));

        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(harness.conversations().selectedID(), trip.id);
        QQuickItem *status = harness.item(QStringLiteral("findStatus"));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("findBar"))));
        QTRY_COMPARE(status->property("text").toString(), QStringLiteral("1 of 4"));
        // The transcript's texts mark the matches, and only while the bar is shown.
        QTRY_COMPARE(markedTexts(window), (QStringList {"Lisbon", "Lisbon", "layers", "layers"}));
        QTest::keyClick(window, Qt::Key_F3);
        QTRY_COMPARE(status->property("text").toString(), QStringLiteral("2 of 4"));
        // Two steps back from match 2 go to 1 and then round to 4, which checks that the find bar
        // wraps.
        QTest::keyClick(window, Qt::Key_F3, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(status->property("text").toString(), QStringLiteral("4 of 4"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(harness.item(QStringLiteral("findBar"))));
        QTRY_COMPARE(markedTexts(window), QStringList());

        // Ctrl+F brings the bar back; clearing the search brings back the list.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(harness.item(QStringLiteral("findField"))->hasActiveFocus());
        // The bar starts again at the first match although it was closed on the fourth.
        QTRY_COMPARE(status->property("text").toString(), QStringLiteral("1 of 4"));
        field->setProperty("text", QString());
        QTRY_VERIFY(shown(harness.item(QStringLiteral("conversationList"))));
        // Pending writes are finished before the harness goes out of scope.
        harness.conversations().flush();
        QVERIFY(harness.waitForKeychain());
    }

    // A folder's header collapses and expands with a click (remembered), its menu starts a chat
    // in it with its system prompt, and deleting it keeps its conversations.
    void foldersFromTheSidebar()
    {
        WindowHarness harness;
        Conversation filed = StoreHarness::conversation(QStringLiteral("filed"), 20);
        // The id is fixed here because the conversation, the stored folder and the header's object
        // name must all agree on it.
        const QUuid folder = QUuid::createUuid();
        filed.folderID = folder;
        harness.seedConversations({filed, StoreHarness::conversation(QStringLiteral("loose"), 30)});
        harness.seedProviders({provider()});
        {
            // The inner scope destroys the settings object, which writes the folder out before
            // start().
            QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
            settings.setValue(
                QStringLiteral("folders.v1"),
                QJsonDocument(
                    QJsonArray {Folder {folder, QStringLiteral("Work"), QStringLiteral("Be brief."), false}.toJson()})
                    .toJson(QJsonDocument::Compact));
        }
        QVERIFY(harness.start());
        ConversationStore &chats = harness.conversations();
        const QString header = QStringLiteral("sectionHeader_folder:") + JsonRead::uuidString(folder);
        QTRY_VERIFY(shown(harness.item(header)));
        // "filed" comes first although "loose" is the newer one: the folder's section stands above
        // the loose conversations.
        QTRY_COMPARE(harness.item(QStringLiteral("conversationRow0"))->property("title").toString(),
                     QStringLiteral("filed"));

        WindowHarness::click(harness.item(header));
        // A collapsed folder still has a row 0; it turns into a placeholder instead of
        // disappearing.
        QTRY_VERIFY(harness.item(QStringLiteral("conversationRow0"))->property("placeholder").toBool());
        // A newly made FolderStore reads what was saved, so this checks that the state is
        // remembered and not just shown.
        QTRY_VERIFY(FolderStore().folders().first().collapsed);
        WindowHarness::click(harness.item(header));
        QTRY_VERIFY(!harness.item(QStringLiteral("conversationRow0"))->property("placeholder").toBool());

        QVERIFY(openMenu(harness, header, QStringLiteral("folderMenu")));
        WindowHarness::click(harness.item(QStringLiteral("newChatInFolderItem")));
        // Two seeded conversations and the new one.
        QTRY_COMPARE(chats.summaries().size(), 3);
        const Conversation started = *chats.selected();
        QCOMPARE(started.folderID, folder);
        QCOMPARE(started.systemPrompt, QStringLiteral("Be brief."));

        QVERIFY(openMenu(harness, header, QStringLiteral("folderMenu")));
        WindowHarness::click(harness.item(QStringLiteral("deleteFolderItem")));
        QTRY_VERIFY(!shown(harness.item(header)));
        QCOMPARE(chats.summaries().size(), 3);
        // Both the seeded and the newly started conversation must have lost their link to the
        // folder.
        for (const Conversation &conversation : chats.conversations())
            QVERIFY(!conversation.folderID);
        chats.flush();
        QVERIFY(harness.waitForKeychain());
    }

    // "Pin" in the row menu puts the conversation first under "Pinned"; "Unpin" puts it back.
    void pinFromTheRowMenu()
    {
        WindowHarness harness;
        harness.seedConversations({StoreHarness::conversation(QStringLiteral("newer"), 30),
                                   StoreHarness::conversation(QStringLiteral("older"), 20)});
        QVERIFY(harness.start());
        ConversationStore &chats = harness.conversations();
        // Newest first, so index 1 is the conversation seeded with 20. The id is taken now because
        // pinning changes the positions.
        const QUuid older = chats.summaries().at(1).id;

        QVERIFY(openMenu(harness, QStringLiteral("conversationRow1"), QStringLiteral("conversationMenu")));
        QCOMPARE(harness.item(QStringLiteral("pinItem"))->property("text").toString(), QStringLiteral("Pin"));
        WindowHarness::click(harness.item(QStringLiteral("pinItem")));
        // The store is asked by id, which holds wherever the row has moved to.
        QTRY_VERIFY(chats.conversation(older)->pinned);
        QTRY_COMPARE(harness.item(QStringLiteral("conversationRow0"))->property("title").toString(),
                     QStringLiteral("older"));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("sectionHeader_pinned"))));

        // The pinned conversation has moved to row 0, so its menu is opened there; the same entry
        // now reads "Unpin".
        QVERIFY(openMenu(harness, QStringLiteral("conversationRow0"), QStringLiteral("conversationMenu")));
        QCOMPARE(harness.item(QStringLiteral("pinItem"))->property("text").toString(), QStringLiteral("Unpin"));
        WindowHarness::click(harness.item(QStringLiteral("pinItem")));
        QTRY_VERIFY(!chats.conversation(older)->pinned);
        QTRY_COMPARE(harness.item(QStringLiteral("conversationRow0"))->property("title").toString(),
                     QStringLiteral("newer"));
        chats.flush();
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
