/*
 * Checks how a message list is laid out as rows (header, blocks, footer) and which signals the row
 * model sends as those messages change. Each test attaches the row model to a MessageListModel,
 * from then on changes only the messages, and reads the rows back through their roles. Where
 * signals matter, a Recorder turns them into short strings, so a comparison covers both the rows
 * touched and the order of the reports. The model tester is attached before the messages are, so
 * it watches the rows from the empty state on.
 */
#include "engine/messagelistmodel.h"
#include "engine/transcriptrowmodel.h"
#include "markdown/blockpieces.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

using Roles = TranscriptRowModel::Role;

// Gives one entry per row, read by index and role as a view would, so comparing the list checks
// the row count and the order together.
QStringList kinds(const TranscriptRowModel &rows)
{
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out.append(rows.index(i).data(Roles::KindRole).toString());
    return out;
}

// What the model told its views, in order: "changed 3", "inserted 4-5", "removed 2-2".
class Recorder
{
public:
    // Connect it after the setup: whatever the model reports from here on lands in the next
    // take().
    explicit Recorder(TranscriptRowModel &rows)
    {
        // A range is spread over its rows: one signal for rows 3 to 5 gives "changed 3", "changed
        // 4", "changed 5", just as three signals would. The changed roles are not recorded.
        QObject::connect(&rows, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             for (int i = from.row(); i <= to.row(); ++i)
                                 events.append(QStringLiteral("changed %1").arg(i));
                         });
        // Inserts and removals stay one entry per signal, so two rows put in by separate steps
        // show up as two entries.
        QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             events.append(QStringLiteral("inserted %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             events.append(QStringLiteral("removed %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&rows, &QAbstractItemModel::modelReset, &m_context,
                         [this] { events.append(QStringLiteral("reset")); });
    }
    // Hands over the events and leaves the list empty, so each comparison covers only what came
    // since the last one.
    QStringList take() { return std::exchange(events, {}); }

    QStringList events;

private:
    // Declared after the events, so it is destroyed first and ends the connections before the list
    // they write to is gone.
    QObject m_context;
};

} // namespace

// The transcript's rows over a real message list, as the chat view model changes it.
class TestTranscriptRowModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfAConversation()
    {
        // Declared before the row model, which holds a pointer to it, so it is destroyed after it.
        MessageListModel messages;
        messages.setMessages(
            {ChatMessage::make(ChatRole::user, QStringLiteral("Hi **there**")),
             ChatMessage::make(ChatRole::assistant, QString()),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("\n  \n")),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("# Title\n\n- one\n- two"), TokenUsage {1, 2, 3})});
        TranscriptRowModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setMessages(&messages);

        // Rows 0-2 are the user's message, 3-4 the reply without content, 5-7 the one of white
        // space, 8-12 the formatted one. No content at all gives a placeholder and no footer;
        // white space counts as content without blocks, so it gets an "empty" row and keeps its
        // footer.
        QCOMPARE(kinds(rows),
                 (QStringList {"header", "paragraph", "footer", "header", "placeholder", "header", "empty", "footer",
                               "header", "heading", "bullet", "bullet", "footer"}));
        const auto at = [&](int row, int role) { return rows.index(row).data(role); };
        // The message's own roles reach every row of it.
        QCOMPARE(at(0, MessageListModel::RoleLabelRole).toString(), QStringLiteral("You"));
        QCOMPARE(at(1, MessageListModel::RoleRole).toString(), QStringLiteral("user"));
        QCOMPARE(at(12, MessageListModel::UsageLabelRole).toString(), QStringLiteral("1↑ 2↓ · 3 tokens"));
        QCOMPARE(at(12, MessageListModel::ContentRole).toString(), QStringLiteral("# Title\n\n- one\n- two"));
        QVERIFY(at(0, Roles::FirstMessageRole).toBool());
        QVERIFY(!at(3, Roles::FirstMessageRole).toBool());
        QVERIFY(at(1, Roles::RichTextRole).toString().contains(QStringLiteral("<b>there</b>")));
        QCOMPARE(at(9, Roles::LevelRole).toInt(), 1);
        // The box spans the placeholder, or the blocks from the first to the last.
        QList<int> starts, ends;
        for (int i = 0; i < rows.rowCount(); ++i) {
            if (at(i, Roles::BoxStartRole).toBool())
                starts.append(i);
            if (at(i, Roles::BoxEndRole).toBool())
                ends.append(i);
        }
        // Headers and footers lie outside the box. A message with one block starts and ends its
        // box on the same row; the last message's box runs from the heading in row 9 to the second
        // bullet in row 11.
        QCOMPARE(starts, (QList<int> {1, 4, 6, 9}));
        QCOMPARE(ends, (QList<int> {1, 4, 6, 11}));
        // The messages before it take 3, 2 and 3 rows, so message 3 starts at row 8.
        QCOMPARE(rows.firstRowOf(3), 8);
    }

    // A streamed reply touches only its last rows: the header takes the new content, the growing
    // block its row, a new block is inserted before the footer, which stays.
    void growingReplyTouchesOnlyItsLastRows()
    {
        MessageListModel messages;
        messages.setMessages({ChatMessage::make(ChatRole::user, QStringLiteral("Go"))});
        TranscriptRowModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setMessages(&messages);
        Recorder recorder(rows);

        const ChatMessage reply = ChatMessage::make(ChatRole::assistant, QString());
        messages.append(reply);
        // The user's message fills rows 0-2. The empty reply comes in as one insert of two rows.
        QCOMPARE(recorder.take(), QStringList {"inserted 3-4"});
        QCOMPARE(kinds(rows).mid(3), (QStringList {"header", "placeholder"}));

        messages.appendContent(reply.id, QStringLiteral("First words"));
        // The placeholder goes, the paragraph takes its row and the footer follows. Header and
        // footer are reported last, so their numbers already fit the final layout.
        QCOMPARE(recorder.take(),
                 (QStringList {"removed 4-4", "inserted 4-4", "inserted 5-5", "changed 3", "changed 5"}));
        QCOMPARE(kinds(rows).mid(3), (QStringList {"header", "paragraph", "footer"}));

        messages.appendContent(reply.id, QStringLiteral(" and more"));
        QCOMPARE(recorder.take(), (QStringList {"changed 4", "changed 3", "changed 5"}));

        messages.appendContent(reply.id, QStringLiteral("\n\n```\ncode"));
        // The fence is still open, yet its text already has a code row. The footer moves from 5 to
        // 6 and is reported under its new number.
        QCOMPARE(recorder.take(), (QStringList {"changed 4", "inserted 5-5", "changed 3", "changed 6"}));
        QCOMPARE(kinds(rows).mid(3), (QStringList {"header", "paragraph", "code", "footer"}));
        QCOMPARE(rows.index(5).data(Roles::CodeRole).toString(), QStringLiteral("code"));

        // A paragraph that becomes a table changes kind: its row is made again.
        messages.appendContent(reply.id, QStringLiteral("\n```\n\n| a | b |"));
        // Drops the events of the setup step. Until the delimiter line arrives, "| a | b |" is an
        // ordinary paragraph in row 6, with the footer in row 7.
        recorder.take();
        messages.appendContent(reply.id, QStringLiteral("\n|---|---|\n| 1 | 2 |"));
        QCOMPARE(recorder.take(), (QStringList {"removed 6-6", "inserted 6-6", "changed 3", "changed 7"}));
        QCOMPARE(kinds(rows).mid(3), (QStringList {"header", "paragraph", "code", "table", "footer"}));
        QCOMPARE(rows.index(6).data(Roles::CellsRole).toStringList().size(), 2);

        messages.setUsage(reply.id, TokenUsage {1, 2, 3});
        // Usage belongs to the message, not to its text, so the block rows 4-6 are not reported.
        QCOMPARE(recorder.take(), (QStringList {"changed 3", "changed 7"}));
        QCOMPARE(rows.index(7).data(MessageListModel::UsageLabelRole).toString(), QStringLiteral("1↑ 2↓ · 3 tokens"));
    }

    // A paragraph longer than a piece is several rows; as it grows only its last piece changes,
    // and the pieces show all of its text.
    void longParagraphIsLaidOutInPieces()
    {
        MessageListModel messages;
        const ChatMessage reply = ChatMessage::make(ChatRole::assistant, QString());
        messages.setMessages({reply});
        TranscriptRowModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setMessages(&messages);
        const QString word = QStringLiteral("word%1 ");
        QString text;
        // More than two full pieces of text make three rows. The numbered words differ, so a piece
        // can be recognised by the words it shows.
        for (int i = 0; text.size() < BlockPieces::textLimit * 2 + 100; ++i)
            text += word.arg(i);
        messages.appendContent(reply.id, text);
        QCOMPARE(kinds(rows), (QStringList {"header", "paragraph", "paragraph", "paragraph", "footer"}));
        QVERIFY(rows.index(1).data(Roles::BlockStartRole).toBool());
        QVERIFY(!rows.index(2).data(Roles::BlockStartRole).toBool());
        QVERIFY(rows.index(3).data(Roles::BlockEndRole).toBool());
        QVERIFY(rows.index(1).data(Roles::RichTextRole).toString().contains(QStringLiteral("word0 ")));
        // The text ends in a space. Without trimming, the last part of the split would be empty,
        // and the check would hold for any row.
        QVERIFY(rows.index(3).data(Roles::RichTextRole).toString().contains(text.trimmed().split(u' ').last()));

        Recorder recorder(rows);
        messages.appendContent(reply.id, QStringLiteral("tail"));
        // Row 3 is the last piece; rows 1 and 2 stay untouched. Header 0 and footer 4 follow as
        // for any growth.
        QCOMPARE(recorder.take(), (QStringList {"changed 3", "changed 0", "changed 4"}));
    }

    void removingTheFirstMessageMakesTheNextOneFirst()
    {
        MessageListModel messages;
        const ChatMessage first = ChatMessage::make(ChatRole::user, QStringLiteral("a"));
        messages.setMessages({first, ChatMessage::make(ChatRole::assistant, QStringLiteral("b"))});
        TranscriptRowModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setMessages(&messages);
        Recorder recorder(rows);
        messages.remove(first.id);
        // The reply's header moves up to row 0 and is now the first message's, which needs a
        // change report besides the removal.
        QCOMPARE(recorder.take(), (QStringList {"removed 0-2", "changed 0"}));
        QVERIFY(rows.index(0).data(Roles::FirstMessageRole).toBool());
        QCOMPARE(rows.index(1).data(MessageListModel::ContentRole).toString(), QStringLiteral("b"));

        messages.setMessages({});
        // Replacing the whole list is reported as one reset, not as removals row by row.
        QCOMPARE(recorder.take(), QStringList {"reset"});
        QCOMPARE(rows.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTranscriptRowModel)
#include "tst_transcriptrowmodel.moc"
