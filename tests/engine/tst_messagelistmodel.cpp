/*
 * Checks what a MessageListModel shows for a message and which signals it sends as messages
 * arrive, grow and leave. Messages go in through append(), setMessages(), appendContent() and
 * setUsage(); the results are read back through data() as text and from signal spies. Exact signal
 * counts matter as much as the values, since a view redraws according to them. Changes to an
 * existing message find it by its id, not by its row.
 */
#include "engine/messagelistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The test table carries its values through Qt's meta-type system, which has to know this type for
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(std::optional<TokenUsage>)

class TestMessageListModel : public QObject
{
    Q_OBJECT

private slots:
    void usageLabel_data();
    void usageLabel();
    void rolesOfAMessage();
    void streamingReplyChangesItsOwnRowOnly();
    void rowsComeAndGo();
};

namespace {

// The result holds a TokenUsage even when all three counts are empty, which is a different input
// from having no usage at all; the table tests both.
std::optional<TokenUsage> usage(std::optional<qint64> prompt, std::optional<qint64> completion,
                                std::optional<qint64> total)
{
    return TokenUsage {prompt, completion, total};
}

// A role without a value converts to an empty string, so "no label" and an empty label look the
// same here.
QString dataOf(const MessageListModel &model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

} // namespace

// A reported total is used as it is, and otherwise the counts are added up. The arrows appear in
// the rows where prompt and completion are both known and there is a total to show.
void TestMessageListModel::usageLabel_data()
{
    QTest::addColumn<std::optional<TokenUsage>>("usage");
    QTest::addColumn<QString>("label");

    const auto none = std::nullopt;
    QTest::newRow("no usage") << std::optional<TokenUsage>() << "";
    QTest::newRow("all three") << usage(12, 34, 46) << u"12\u2191 34\u2193 \u00B7 46 tokens"_qs;
    QTest::newRow("total only") << usage(none, none, 46) << "46 tokens";
    // A total of 0 that was reported is information and is shown; in the next row the 0 would
    // merely be the sum of two zeros, and the label stays empty.
    QTest::newRow("total 0 is still shown") << usage(none, none, 0) << "0 tokens";
    QTest::newRow("no total, both 0: none") << usage(0, 0, none) << "";
    QTest::newRow("no counts at all: none") << usage(none, none, none) << "";
    // With the completion count unknown there is nothing to split, so the 5 appears as the total
    // without arrows.
    QTest::newRow("prompt only") << usage(5, none, none) << "5 tokens";
    QTest::newRow("no total: the sum") << usage(3, 4, none) << u"3\u2191 4\u2193 \u00B7 7 tokens"_qs;
    QTest::newRow("the reported total wins over the sum") << usage(3, 4, 10) << u"3\u2191 4\u2193 \u00B7 10 tokens"_qs;
    // The largest 64-bit value plus 1 stays at 9223372036854775807 instead of turning negative.
    QTest::newRow("a sum past 64 bits does not wrap")
        << usage(std::numeric_limits<qint64>::max(), 1, none)
        << u"9223372036854775807\u2191 1\u2193 \u00B7 9223372036854775807 tokens"_qs;
}

void TestMessageListModel::usageLabel()
{
    // From here the fetched value hides the helper function of the same name.
    QFETCH(std::optional<TokenUsage>, usage);
    QFETCH(QString, label);

    MessageListModel model;
    model.append(ChatMessage::make(ChatRole::assistant, QStringLiteral("hi"), usage));
    QCOMPARE(dataOf(model, 0, MessageListModel::UsageLabelRole), label);
}

void TestMessageListModel::rolesOfAMessage()
{
    MessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ChatMessage system = ChatMessage::make(ChatRole::system, QStringLiteral("Be brief."));
    model.setMessages({ChatMessage::make(ChatRole::user, QStringLiteral("**hi**")), system});

    QCOMPARE(dataOf(model, 0, MessageListModel::RoleRole), "user");
    QCOMPARE(dataOf(model, 0, MessageListModel::RoleLabelRole), "You");
    // The content comes out as written, with its Markdown marks.
    QCOMPARE(dataOf(model, 0, MessageListModel::ContentRole), "**hi**");
    QCOMPARE(dataOf(model, 1, MessageListModel::RoleLabelRole), "System");
    const QString id = dataOf(model, 1, MessageListModel::MessageIdRole);
    // The id is given in upper case; parsing ignores case, so it still leads back to the message's
    // own id.
    QCOMPARE(id, id.toUpper());
    QCOMPARE(QUuid::fromString(id), system.id);
    QCOMPARE(model.roleNames().value(MessageListModel::UsageLabelRole), "usageLabel");
}

void TestMessageListModel::streamingReplyChangesItsOwnRowOnly()
{
    MessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The reply starts empty, as a row that is already in place before its first text arrives.
    const ChatMessage reply = ChatMessage::make(ChatRole::assistant, {});
    model.setMessages({ChatMessage::make(ChatRole::user, QStringLiteral("hi")), reply});

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy length(&model, &MessageListModel::lastContentLengthChanged);

    QVERIFY(model.appendContent(reply.id, QStringLiteral("Hel")));
    QVERIFY(model.appendContent(reply.id, QStringLiteral("lo")));
    QVERIFY(model.setUsage(reply.id, TokenUsage {1, 2, 3}));
    // An unknown id returns false and must send nothing, or the signal counts below would be off.
    QVERIFY(!model.appendContent(QUuid::createUuid(), QStringLiteral("lost")));

    // Two pieces of text and one usage, with one signal for each.
    QCOMPARE(changed.size(), 3);
    for (const QList<QVariant> &signal : changed) {
        QCOMPARE(signal.at(0).toModelIndex().row(), 1);
        QCOMPARE(signal.at(1).toModelIndex().row(), 1);
    }
    QVERIFY(changed.at(0).at(2).value<QList<int>>().contains(MessageListModel::ContentRole));
    // Usage feeds two labels and leaves the text alone, so exactly these two roles are announced,
    // in this order.
    QCOMPARE(changed.at(2).at(2).value<QList<int>>(),
             (QList<int> {MessageListModel::UsageLabelRole, MessageListModel::CostLabelRole}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    // The length goes to 3 and then to 5; setting the usage does not touch it.
    QCOMPARE(length.size(), 2);
    QCOMPARE(model.lastContentLength(), 5);
    QCOMPARE(dataOf(model, 1, MessageListModel::ContentRole), "Hello");
}

void TestMessageListModel::rowsComeAndGo()
{
    MessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy count(&model, &MessageListModel::countChanged);
    QSignalSpy length(&model, &MessageListModel::lastContentLengthChanged);

    const ChatMessage user = ChatMessage::make(ChatRole::user, QStringLiteral("four"));
    const ChatMessage reply = ChatMessage::make(ChatRole::assistant, {});
    model.append(user);
    model.append(reply);
    QCOMPARE(model.count(), 2);
    QCOMPARE(count.size(), 2);
    // The length follows the last row, which is now the empty reply and no longer "four".
    QCOMPARE(model.lastContentLength(), 0);

    QVERIFY(model.remove(reply.id));
    QCOMPARE(model.messages(), ChatMessages {user});
    // Removing the reply makes the user's message the last one again, so the length returns to 4.
    QCOMPARE(model.lastContentLength(), 4);
    // Removing it a second time finds nothing, returns false and adds no signal to the counts
    // below.
    QVERIFY(!model.remove(reply.id));

    model.setMessages({});
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.lastContentLength(), 0);
    // Two appends, one removal and the final clearing.
    QCOMPARE(count.size(), 4);
    QCOMPARE(length.size(), 4); // 4, 0, 4, 0
}

QTEST_GUILESS_MAIN(TestMessageListModel)
#include "tst_messagelistmodel.moc"
