/*
 * Compares the sidebar's rows and the find bar's matches with expectations written out in full. In
 * the sidebar test, changes to the conversation and folder stores flow into a SidebarListModel,
 * which is read back as text after the steps that matter, while a SidebarController moves the
 * store's selection along those rows. In the find test, a FindController searches a
 * MessageListModel and reports its position, its status text and the row to reveal. Both tests are
 * one running sequence, so later steps build on the state left by earlier ones.
 */
#include "engine/findcontroller.h"
#include "engine/sidebarcontroller.h"
#include "engine/sidebarlistmodel.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/jsonread.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Noon of a fixed day, local time, as the store's timestamps.
const QDate today(2026, 5, 20);

// Counts back in calendar days, and noon keeps the time well away from midnight, where a small
// shift would change the date group.
Timestamp daysAgo(int days)
{
    return Timestamp::fromDateTime(QDateTime(today.addDays(-days), QTime(12, 0)));
}

Conversation titled(const QString &title, int days)
{
    Conversation conversation = Conversation::make(std::nullopt, daysAgo(days));
    conversation.title = title;
    return conversation;
}

} // namespace

// How the sidebar lays out pinned conversations, folders and date groups, how its keyboard moves
// through them, and the find bar's matches in the open conversation.
class OrganizeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    // Each row as "section/title", a placeholder as "section/-".
    static QStringList layoutOf(const SidebarListModel &rows)
    {
        // The section role holds a key, which sectionTitle() turns into the heading. A placeholder
        // is a row that keeps a section's header alive when it has no conversation to show.
        QStringList layout;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row);
            layout.append(rows.sectionTitle(index.data(SidebarListModel::SectionRole).toString()) + u'/'
                          + (index.data(SidebarListModel::PlaceholderRole).toBool()
                                 ? QStringLiteral("-")
                                 : index.data(SidebarListModel::TitleRole).toString()));
        }
        return layout;
    }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }

    void sidebarLayout()
    {
        ConversationStore chats(m_home->conversationsPath());
        // The ages cover each date group: 0 and 1 for the single days, 2, 3 and 5 for the week, 20
        // for the month, 200 and 300 for older. They are merged out of order, so the sorting is
        // tested too.
        chats.merge({titled("a today", 0), titled("b yesterday", 1), titled("c this week", 3),
                     titled("d this month", 20), titled("e long ago", 200), titled("f pinned old", 300),
                     titled("g filed", 2), titled("h pinned", 5)});
        FolderStore folders;
        folders.setChats(&chats);
        SidebarListModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The day comes from a function, which lets the test pin it and later replace it. It is
        // set before the sources so that the first layout already uses the fixed day.
        rows.setToday([] { return today; });
        rows.setSources(chats.model(), &folders);
        QCOMPARE(layoutOf(rows),
                 (QStringList {"Today/a today", "Yesterday/b yesterday", "Previous 7 Days/g filed",
                               "Previous 7 Days/c this week", "Previous 7 Days/h pinned",
                               "Previous 30 Days/d this month", "Older/e long ago", "Older/f pinned old"}));

        // Ids are not known in advance, so conversations are found by title; an unknown title
        // gives a null id.
        const auto idOf = [&](const QString &title) {
            for (const ConversationSummary &summary : chats.summaries())
                if (summary.title == title)
                    return summary.id;
            return QUuid();
        };
        const QString work = folders.create("Work");
        const QString empty = folders.create("Empty");
        chats.setPinned(idOf("f pinned old"), true);
        chats.setPinned(idOf("h pinned"), true);
        // "g filed" goes into the folder first, yet the newer "a today" is expected above it: the
        // order comes from the dates, not from the filing.
        chats.setFolderText(JsonRead::uuidString(idOf("g filed")), work);
        chats.setFolderText(JsonRead::uuidString(idOf("a today")), work);
        // Pinned first (newest first), then each folder (an empty one keeps its header), then dates.
        QCOMPARE(layoutOf(rows),
                 (QStringList {"Pinned/h pinned", "Pinned/f pinned old", "Work/a today", "Work/g filed", "Empty/-",
                               "Yesterday/b yesterday", "Previous 7 Days/c this week", "Previous 30 Days/d this month",
                               "Older/e long ago"}));

        // A collapsed folder shows only its header; the keyboard passes over it.
        folders.setCollapsed(work, true);
        // Rows 0 and 1 are the pinned ones, so this cut starts at the first folder.
        QCOMPARE(layoutOf(rows).mid(2, 3), (QStringList {"Work/-", "Empty/-", "Yesterday/b yesterday"}));
        // A collapsed folder and an empty one both show a placeholder, so the collapsed state has
        // to be asked for by section key.
        QVERIFY(rows.sectionCollapsed(rows.index(2).data(SidebarListModel::SectionRole).toString()));
        SidebarController sidebar;
        sidebar.setChats(&chats);
        sidebar.setRows(&rows);
        sidebar.select(1);
        QCOMPARE(chats.selectedID(), idOf("f pinned old"));
        // From row 1 the step passes the placeholders in rows 2 and 3 and lands on row 4; the step
        // back takes the same way in reverse.
        sidebar.selectAdjacent(1);
        QCOMPARE(chats.selectedID(), idOf("b yesterday"));
        QCOMPARE(sidebar.selectedRow(), 4);
        sidebar.selectAdjacent(-1);
        QCOMPARE(chats.selectedID(), idOf("f pinned old"));
        // Selecting a placeholder directly leaves the selection as it was.
        sidebar.select(2);
        QCOMPARE(chats.selectedID(), idOf("f pinned old"));

        // Deleting a folder puts its conversations back in their date groups; a message moves its
        // conversation to Today.
        folders.remove(work);
        folders.remove(empty);
        chats.updateMessages(idOf("c this week"), {ChatMessage::make(ChatRole::user, "now")});
        // The new message is stamped by the real clock, so the model has to move from the fixed
        // day to the real date for its conversation to count as Today.
        rows.setToday([] { return QDate::currentDate(); });
        QCOMPARE(layoutOf(rows).mid(2, 2), (QStringList {"Today/c this week", "Older/a today"}));
        chats.flush();
    }

    void findInTheConversation()
    {
        MessageListModel messages;
        // The accented and upper-case spellings both have to match a plain "cafe".
        ChatMessage reply = ChatMessage::make(ChatRole::assistant, "Café au lait, then another CAFE.");
        reply.reasoning = "They want a café";
        messages.setMessages({ChatMessage::make(ChatRole::user, "Where is a good cafe?"), reply});
        FindController find;
        find.setMessages(&messages);
        QSignalSpy reveal(&find, &FindController::reveal);

        find.open("cafe");
        QVERIFY(find.isActive());
        QCOMPARE(find.count(), 4);
        QCOMPARE(find.status(), QStringLiteral("1 of 4"));
        // The signal carries the row to bring into view. Taking it out of the spy leaves the next
        // check with newer signals.
        QCOMPARE(reveal.takeLast().first().toInt(), 0);
        // In transcript order: the reply's reasoning before its answer.
        const QList<FindController::Match> expected {
            {0, false, 16, 20}, {1, true, 12, 16}, {1, false, 0, 4}, {1, false, 27, 31}};
        // A match is the row, whether it lies in the reasoning, and the start and end, with the
        // end excluded: in "Where is a good cafe?" the word begins at 16 and ends before 20.
        QCOMPARE(find.matches(), expected);

        find.next();
        // Positions count from 1, so 2 is the match in the reply's reasoning, in row 1.
        QCOMPARE(find.current(), 2);
        QCOMPARE(find.currentMessageId(), reply.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(reveal.takeLast().first().toInt(), 1);
        // The first step back goes from 2 to 1, and the second wraps round to the last match, 4.
        find.previous();
        find.previous();
        QCOMPARE(find.current(), 4);

        // A message that grows keeps the current match where it was.
        messages.appendContent(reply.id, " One more cafe.");
        QCOMPARE(find.count(), 5);
        QCOMPARE(find.current(), 4);

        find.setText("submarine");
        QCOMPARE(find.count(), 0);
        QCOMPARE(find.status(), QStringLiteral("No matches"));
        // An empty search is not a failed one: the status is empty instead of "No matches".
        find.setText("");
        QCOMPARE(find.status(), QString());

        find.setText("lait");
        find.close();
        QVERIFY(!find.isActive());
        // Closing drops the matches and the current message but keeps the text, which show() then
        // searches for again.
        QCOMPARE(find.count(), 0);
        QCOMPARE(find.currentMessageId(), QString());
        // Ctrl+F again finds the last text.
        find.show();
        QCOMPARE(find.count(), 1);
    }
};

QTEST_GUILESS_MAIN(OrganizeTest)
#include "tst_organize.moc"
