#include "codechippadding.h"
#include "codechipshapes.h"
#include "designtokens.h"
#include "engine/chatviewmodel.h"
#include "engine/messagelistmodel.h"
#include "engine/scrollcontroller.h"
#include "markdown/markdowntext.h"
#include "messagehover.h"
#include "model/messageversions.h"
#include "transcriptwindow.h"
#include "wirelines.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtQuickTest/quicktest.h>
#include <algorithm>

namespace {

// `text` cut into deltas of `size` characters, as a provider streams it.
QStringList deltas(const QString &text, int size)
{
    // The last piece may be shorter: 10 characters cut by 4 give pieces of 4, 4 and 2, and an
    // empty text gives none. `size` must be positive, or the loop would not advance.
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += size)
        pieces.append(text.mid(at, size));
    return pieces;
}

// A reply streamed one delta every `delayMs`.
ServerReply streamed(const QString &text, int size, int delayMs)
{
    // The total time follows from the arguments: 2000 characters in pieces of 5, one every 20 ms,
    // stream for about eight seconds. Tests that act in the middle of a reply choose their text by
    // this.
    return ServerReply::sse(WireLines::openAI(deltas(text, size))).withDelay(delayMs);
}

// Each turn adds a question and an answer, so 12 turns make 24 messages, with the user's at the
// even indexes.
ChatMessages longConversation(int turns)
{
    ChatMessages messages;
    for (int i = 0; i < turns; ++i) {
        messages.append(ChatMessage::make(ChatRole::user, QStringLiteral("Question %1").arg(i)));
        messages.append(ChatMessage::make(ChatRole::assistant,
                                          QStringLiteral("Answer %1, long enough to take a few lines of the "
                                                         "transcript when it wraps inside its bubble.\n\n"
                                                         "- a point\n- another point")
                                              .arg(i)));
    }
    return messages;
}

// The text a rich-text item shows.
QString plainText(QQuickItem *item)
{
    // The document parses the markup and drops it, so a bold "Size" compares equal to the plain
    // word.
    QTextDocument document;
    document.setHtml(item->property("text").toString());
    return document.toPlainText();
}

} // namespace

// Generous: a loaded machine (tests run in parallel) can be slow to stream and lay out.
constexpr int waitLimit = 20000;

// The transcript and the composer in a real window over a real view model streaming from the
// local provider server.

class TestTranscript : public QObject
{
    Q_OBJECT

private:
    // One more turn of the wheel upwards; true once the follower has taken it for the user leaving the
    // end, so callers turn until it counts however slowly the list moves on a loaded machine.
    static bool wheelUpLeftTheEnd(TranscriptWindow &w)
    {
        QQuickItem *list = w.transcriptList();
        const QPoint inside = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
        QWheelEvent wheel(inside, w.window()->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The list takes its speed from the time between turns and drops a turn it cannot time: each
        // carries a later time of its own, as a real wheel's do.
        static quint64 stamp = 1000;
        stamp += 40;
        wheel.setTimestamp(stamp);
        QGuiApplication::sendEvent(w.window(), &wheel);
        return !w.scroll().autoScroll();
    }

    // Focus comes first, because type and pressKey name no target item. Return without a modifier
    // sends; with Shift it inserts a line break.
    static void send(TranscriptWindow &w, const QString &text)
    {
        w.find(QStringLiteral("composerInput"))->forceActiveFocus();
        w.type(text);
        w.pressKey(Qt::Key_Return);
    }

    // This is the Markdown source of the message, not the rendered text, so it can be compared
    // with the reply as the server sent it.
    static QString contentOf(QQuickItem *bubble) { return bubble->property("content").toString(); }

private slots:
    // Qt Quick Controls takes its style when its QML is first loaded, so this has to run before
    // any test creates a window.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Fusion")); }

    void blankInputDisablesSendButReturnStillOpensAConversation()
    {
        TranscriptWindow w;
        QVERIFY(w.isReady());
        QVERIFY(!w.chats().selected());

        QQuickItem *input = w.find(QStringLiteral("composerInput"));
        QCOMPARE(input->property("placeholderText").toString(), QStringLiteral("Message…"));
        input->forceActiveFocus();
        w.type(QStringLiteral("  "));
        w.pressKey(Qt::Key_Return, Qt::ShiftModifier);
        w.type(QStringLiteral(" "));
        // Two blanks, the line break from Shift+Return and one more blank: still blank as a whole,
        // so Send stays disabled.
        QCOMPARE(w.chat().input(), QStringLiteral("  \n "));
        QVERIFY(!w.find(QStringLiteral("sendButton"))->isEnabled());

        // Return on blank input creates and selects a conversation, but adds no message, sends no
        // request and leaves the typed blanks in place.
        w.pressKey(Qt::Key_Return);
        QVERIFY(w.chats().selected());
        QCOMPARE(w.chats().conversations().size(), 1);
        QVERIFY(w.chats().selected()->messages.isEmpty());
        QCOMPARE(w.chat().input(), QStringLiteral("  \n "));
        QCOMPARE(w.chat().messageModel()->rowCount(), 0);
        QVERIFY(w.server().requests().isEmpty());

        w.type(QStringLiteral("x"));
        QVERIFY(w.find(QStringLiteral("sendButton"))->isEnabled());
    }

    // One line high when empty, growing line by line up to six; beyond that the text scrolls.
    void inputGrowsUpToSixLines()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        QQuickItem *frame = w.find(QStringLiteral("composerFrame"));
        QQuickItem *input = w.find(QStringLiteral("composerInput"));
        input->forceActiveFocus();
        // Index n - 1 holds the height at n lines, starting with the empty composer as one line.
        QList<qreal> heights {frame->height()};
        for (int line = 2; line <= 9; ++line) {
            w.pressKey(Qt::Key_Return, Qt::ShiftModifier);
            w.type(QStringLiteral("line"));
            // Item sizes are updated when the window polishes its items; without this wait the
            // height could still be that of the previous line.
            QQuickTest::qWaitForPolish(w.window());
            heights.append(frame->height());
        }
        // Nine lines are separated by eight breaks.
        QCOMPARE(w.chat().input().count(QLatin1Char('\n')), 8);
        for (int line = 2; line <= 6; ++line)
            QVERIFY2(heights[line - 1] > heights[line - 2], qPrintable(QString::number(line)));
        // heights[5] is the height at six lines, the limit that lines seven to nine must not
        // exceed.
        for (int line = 7; line <= 9; ++line)
            QCOMPARE(heights[line - 1], heights[5]);
        // The input is taller than the frame around it, which shows that the extra lines are kept
        // and scrolled, not squeezed in.
        QVERIFY(input->height() > frame->height());
        QVERIFY(w.chat().messageModel()->rowCount() == 0);
    }

    // The reply grows in the same bubble, its first blocks keep their items, Stop replaces Send
    // while it streams, and the view follows the end.
    void streamedReplyGrowsInPlace()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        QString reply = QStringLiteral("# Plan\n\nFirst we look at the **data**.\n\n");
        // One arg() call fills both %1 places. The whole reply is about 700 characters, so pieces
        // of six at 15 ms stream for nearly two seconds.
        for (int i = 1; i <= 12; ++i)
            reply += QStringLiteral("%1. step number %1 of the plan, described at some length\n").arg(i);
        w.server().setChatReply(ProviderWire::openAI, streamed(reply, 6, 15));

        send(w, QStringLiteral("Hello"));
        QTRY_VERIFY_WITH_TIMEOUT(w.bubble(0), waitLimit);
        QCOMPARE(contentOf(w.bubble(0)), QStringLiteral("Hello"));
        QVERIFY(w.find(QStringLiteral("stopButton")));
        QVERIFY(!w.find(QStringLiteral("sendButton")));

        QTRY_VERIFY_WITH_TIMEOUT(w.bubble(1) && w.find(QStringLiteral("headingBlock")), waitLimit);
        // A QPointer turns null when its item is destroyed. A raw pointer could match by chance if
        // a new item were created at the same address.
        QPointer<QQuickItem> replyBubble = w.bubble(1);
        QPointer<QQuickItem> heading = w.find(QStringLiteral("headingBlock"));
        // The bubble's content property is reached by name, with no C++ signal to point at, hence
        // the string form of the signal. The spy starts once the heading exists, so it counts
        // later growth.
        QSignalSpy growth(replyBubble.data(), SIGNAL(contentChanged()));
        QVERIFY(w.chat().isStreaming());

        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), 20000);
        // About 118 deltas are sent, but the bound stays low so that the test does not depend on
        // one change per delta.
        QVERIFY2(growth.count() >= 3, "the reply should arrive in several steps");
        // The same bubble and the same heading must still be there at the end: the reply was
        // extended, not replaced.
        QCOMPARE(w.bubble(1), replyBubble.data());
        QCOMPARE(w.find(QStringLiteral("headingBlock")), heading.data());
        QCOMPARE(contentOf(replyBubble), reply);
        QCOMPARE(w.findAll(QStringLiteral("listItemBlock")).size(), 12);
        QVERIFY(w.find(QStringLiteral("sendButton")));
        QVERIFY(!w.find(QStringLiteral("stopButton")));
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
    }

    // Stop takes Send's place in the same round button, so nothing beside it moves.
    void sendAndStopAreOneButton()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse({WireLines::openAIDelta("Hi"), ""}).thenHang());
        QQuickItem *input = w.find(QStringLiteral("composerInput"));
        input->forceActiveFocus();
        w.type(QStringLiteral("Hello"));
        QQuickItem *button = w.find(QStringLiteral("sendButton"));
        QQuickItem *frame = w.find(QStringLiteral("composerFrame"));
        QQuickTest::qWaitForPolish(w.window());
        const QRectF buttonArea = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF frameArea = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        QCOMPARE(button->width(), button->height());

        w.click(button);
        QTRY_VERIFY_WITH_TIMEOUT(w.chat().isStreaming(), waitLimit);
        QCOMPARE(w.find(QStringLiteral("stopButton")), button);
        QQuickTest::qWaitForPolish(w.window());
        QCOMPARE(button->mapRectToScene(QRectF(0, 0, button->width(), button->height())), buttonArea);
        QCOMPARE(frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())), frameArea);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Stop"));
        w.chat().stop();
    }

    void stopKeepsWhatArrived()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        // 400 deltas at 20 ms last about eight seconds, which leaves time to press Stop in the
        // middle.
        const QString reply = QString(QStringLiteral("word ")).repeated(400);
        w.server().setChatReply(ProviderWire::openAI, streamed(reply, 5, 20));

        send(w, QStringLiteral("Talk"));
        // Waits for some text as well as the bubble; stopping earlier would leave nothing to keep.
        QTRY_VERIFY_WITH_TIMEOUT(w.bubble(1) && !contentOf(w.bubble(1)).isEmpty(), waitLimit);
        w.click(w.find(QStringLiteral("stopButton")));

        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.find(QStringLiteral("sendButton")), waitLimit);
        // The partial text must be neither empty nor complete, and the stored conversation must
        // hold exactly what the bubble shows.
        const QString shown = contentOf(w.bubble(1));
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown.size() < reply.size());
        QCOMPARE(w.chats().selected()->messages.last().content, shown);
    }

    // Scrolling up during a stream turns following off: the reply grows below without moving
    // the view, and the jump button brings back the end.
    void jumpButtonWhileFollowingIsOff()
    {
        TranscriptWindow w(longConversation(12));
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        const QString reply
            = QString(QStringLiteral("line of the reply\n\n")).repeated(600); // outlasts a slow run; stopped at the end
        w.server().setChatReply(ProviderWire::openAI, streamed(reply, 19, 25));

        send(w, QStringLiteral("Go on"));
        // The view follows the growing reply.
        QTRY_VERIFY_WITH_TIMEOUT(
            w.chat().messageModel()->lastContentLength() > 0 && !w.scroll().contentChangeInProgress(), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.chat().messageModel()->lastContentLength() > 200, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= ScrollController::nearBottomThreshold, waitLimit);
        // On a loaded machine a late geometry report can read as a scroll for a moment; near the
        // end the follower takes over again, and the button goes.
        QTRY_VERIFY_WITH_TIMEOUT(!w.find(QStringLiteral("jumpButton")), waitLimit);

        // The user scrolls up with the wheel while the reply streams.
        QQuickItem *list = w.transcriptList();
        QTRY_VERIFY_WITH_TIMEOUT(wheelUpLeftTheEnd(w), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.find(QStringLiteral("jumpButton")), waitLimit);
        QVERIFY(w.chat().isStreaming());

        // The wheel's own scrolling settles first; only the reply's growth must not move the view.
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), waitLimit);
        const qreal position = list->property("contentY").toReal();
        const int length = w.chat().messageModel()->lastContentLength();
        QTRY_VERIFY_WITH_TIMEOUT(w.chat().messageModel()->lastContentLength() > length, waitLimit);
        QCOMPARE(list->property("contentY").toReal(), position);
        QVERIFY(w.distanceFromEnd() > ScrollController::nearBottomThreshold);

        w.click(w.find(QStringLiteral("jumpButton")));
        QVERIFY(w.scroll().autoScroll());
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.find(QStringLiteral("jumpButton")), waitLimit);
        QVERIFY(w.chat().isStreaming());
        w.chat().stop();
    }

    void failureShowsTheErrorRowWithDetailsAndRetry()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        const QString body = QStringLiteral(R"({"error":{"message":"bad key","type":"auth"}})");
        w.server().setChatReply(ProviderWire::openAI, ServerReply::status(401, body.toUtf8()));

        send(w, QStringLiteral("Hello"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), waitLimit);
        QQuickItem *error = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((error = w.find(QStringLiteral("errorText"))), waitLimit);
        QCOMPARE(error->property("text").toString(), QStringLiteral("Provider returned HTTP 401: bad key"));
        QCOMPARE(error->property("textFormat").toInt(), int(Qt::PlainText));
        const QColor colour = error->property("color").value<QColor>();
        QVERIFY(colour.red() > 150 && colour.green() < 120 && colour.blue() < 120);
        // It starts where the messages' column does.
        QQuickItem *list = w.transcriptList();
        const qreal column = std::min(DesignTokens().readingColumnWidth(), list->width() - 2 * DesignTokens::spacingL);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(error->mapToItem(list, {}).x()), qRound((list->width() - column) / 2),
                                  waitLimit);
        // The empty reply is gone; the user's message stays, above the error.
        QCOMPARE(w.chat().messageModel()->rowCount(), 1);
        QVERIFY(w.bubble(0)->y() + w.bubble(0)->height() <= error->mapToItem(w.bubble(0)->parentItem(), {}).y());

        // Details discloses the whole body as plain text.
        QVERIFY(!w.find(QStringLiteral("errorDetails")));
        w.click(w.find(QStringLiteral("errorDetailsButton")));
        QQuickItem *details = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((details = w.find(QStringLiteral("errorDetails"))), waitLimit);
        QCOMPARE(details->property("text").toString(), body);
        QCOMPARE(details->property("textFormat").toInt(), int(Qt::PlainText));

        // Retry sends the message again in place of the failed attempt.
        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Welcome"})));
        w.click(w.find(QStringLiteral("retryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!w.find(QStringLiteral("errorRow")), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), waitLimit);
        QCOMPARE(w.chat().messageModel()->rowCount(), 2);
        QCOMPARE(w.chat().messages().at(0).content, QStringLiteral("Hello"));
        QCOMPARE(w.chat().messages().at(1).content, QStringLiteral("Welcome"));
        QCOMPARE(w.server().requests().size(), 2);
        QVERIFY(!w.find(QStringLiteral("retryButton")));
    }

    void copyButtonsPutTheMarkdownOnTheClipboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("button") << QStringLiteral("footerCopyButton");
        QTest::newRow("word") << QStringLiteral("copyLabel");
    }

    void copyButtonsPutTheMarkdownOnTheClipboard()
    {
        QFETCH(QString, button);
        const QString markdown = QStringLiteral("Use **bold** and `code`:\n\n- one\n- two");
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("Show me")),
                                         ChatMessage::make(ChatRole::assistant, markdown, TokenUsage {12, 34, 46})});
        QVERIFY(w.isReady());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QQuickItem *bubble = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bubble = w.bubble(1)), waitLimit);

        QQuickItem *copy = w.findInBubble(1, QStringLiteral("footerCopyButton"));
        QQuickItem *label = w.findInBubble(1, QStringLiteral("copyLabel"));
        QCOMPARE(label->property("text").toString(), QStringLiteral("Copy"));
        QCOMPARE(TranscriptWindow::findIn(bubble, QStringLiteral("usageLabel"))->property("text").toString(),
                 QStringLiteral("· 12↑ 34↓ · 46 tokens"));
        w.click(w.findInBubble(1, button));

        QCOMPARE(QGuiApplication::clipboard()->text(), markdown);
        QVERIFY(copy->property("copied").toBool());
        QCOMPARE(label->property("text").toString(), QStringLiteral("Copied"));
        // The other bubble is untouched.
        QVERIFY(!w.findInBubble(0, QStringLiteral("footerCopyButton"))->property("copied").toBool());

        QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), QStringLiteral("Copy"), 5000);
        QVERIFY(!copy->property("copied").toBool());
    }

    // A finished reply's reasoning sits closed above the answer and opens on a click; the
    // answer's copy leaves it out, its own copy takes only it; the ending shows under the reply.
    void finishedThinkingOpensOnClickAndCopiesApart()
    {
        ChatMessage reply = ChatMessage::make(ChatRole::assistant, QStringLiteral("It is **4**."));
        reply.reasoning = QStringLiteral("Two and two:\n\n- add them\n- get *four*");
        reply.thinkingSeconds = 4;
        reply.ending = ReplyEnding::stopped;
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("2+2?")), reply});
        QVERIFY(w.isReady());
        QQuickItem *bubble = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bubble = w.bubble(1)), waitLimit);
        QVERIFY(!TranscriptWindow::findIn(w.bubble(0), QStringLiteral("thinkingSection")));
        QCOMPARE(TranscriptWindow::findIn(bubble, QStringLiteral("thinkingLabel"))->property("text").toString(),
                 QStringLiteral("Thought for 4 s"));
        QVERIFY(!TranscriptWindow::findIn(bubble, QStringLiteral("reasoningText")));
        QCOMPARE(w.findInBubble(1, QStringLiteral("endingLabel"))->property("text").toString(),
                 QStringLiteral("· Stopped"));

        w.click(TranscriptWindow::findIn(bubble, QStringLiteral("thinkingToggle")));
        QQuickItem *text = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((text = TranscriptWindow::findIn(bubble, QStringLiteral("reasoningText"))), waitLimit);
        QCOMPARE(plainText(text).simplified(), QStringLiteral("Two and two: • add them • get four"));

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w.click(w.findInBubble(1, QStringLiteral("footerCopyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), reply.content);
        w.click(TranscriptWindow::findIn(bubble, QStringLiteral("thinkingCopyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), reply.reasoning);

        w.click(TranscriptWindow::findIn(bubble, QStringLiteral("thinkingToggle")));
        QTRY_VERIFY_WITH_TIMEOUT(!TranscriptWindow::findIn(bubble, QStringLiteral("reasoningText")), waitLimit);
    }

    // While the model reasons the section is open and counts; the end closes it.
    void liveThinkingIsOpenUntilTheEnd()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        const QByteArray reasoning
            = R"(data: {"choices":[{"index":0,"delta":{"content":null,"reasoning_content":"Let me **think**."}}]})";
        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse({reasoning, ""}).thenHang());
        send(w, QStringLiteral("Hi"));
        QQuickItem *text = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            w.bubble(1) && (text = TranscriptWindow::findIn(w.bubble(1), QStringLiteral("reasoningText"))), waitLimit);
        QTRY_COMPARE_WITH_TIMEOUT(plainText(text).trimmed(), QStringLiteral("Let me think."), waitLimit);
        QVERIFY(TranscriptWindow::findIn(w.bubble(1), QStringLiteral("thinkingLabel"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Thinking…")));

        w.click(w.find(QStringLiteral("stopButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!TranscriptWindow::findIn(w.bubble(1), QStringLiteral("reasoningText")), waitLimit);
        QVERIFY(TranscriptWindow::findIn(w.bubble(1), QStringLiteral("thinkingLabel"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Thought for")));
        QCOMPARE(TranscriptWindow::findIn(w.bubble(1), QStringLiteral("endingLabel"))->property("text").toString(),
                 QStringLiteral("· Stopped"));
    }

    void emptyReplyShowsOnlyItsPlaceholder()
    {
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("Hi")),
                                         ChatMessage::make(ChatRole::assistant, QString())});
        QVERIFY(w.isReady());
        QQuickItem *bubble = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bubble = w.bubble(1)), waitLimit);
        QQuickItem *placeholder = w.findInBubble(1, QStringLiteral("placeholder"));
        QVERIFY(placeholder);
        QCOMPARE(QAccessible::queryAccessibleInterface(placeholder)->text(QAccessible::Name), QStringLiteral("…"));
        QVERIFY(!w.findInBubble(1, QStringLiteral("footerCopyButton")));
        QVERIFY(!w.findInBubble(1, QStringLiteral("footer")));
        QVERIFY(!TranscriptWindow::findIn(bubble, QStringLiteral("usageLabel")));
        // The user's bubble sits at the right, the reply at the left.
        QVERIFY(w.bubble(0)->childItems().last()->x() > w.bubble(1)->childItems().last()->x());
    }

    // Messages sit in a centred column that widens with the window up to its limit: the reply
    // takes the column's width, the user's bubble is narrower and ends at the column's right.
    void messagesSitInACentredReadingColumn_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("narrow window") << 760;
        QTest::newRow("wide window") << 1600;
    }

    void messagesSitInACentredReadingColumn()
    {
        QFETCH(int, windowWidth);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("Hi")),
                                         ChatMessage::make(ChatRole::assistant, QStringLiteral("Hello there."))});
        QVERIFY(w.isReady());
        w.window()->resize(windowWidth, w.window()->height());
        const qreal limit = DesignTokens().readingColumnWidth();
        QQuickItem *paragraph = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((paragraph = w.findInBubble(1, QStringLiteral("paragraphBlock"))), waitLimit);
        QQuickItem *question = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((question = w.findInBubble(0, QStringLiteral("paragraphBlock"))), waitLimit);
        const qreal listWidth = w.transcriptList()->width();
        const qreal column = std::min(limit, listWidth - 2 * DesignTokens::spacingL);
        const qreal columnX = (listWidth - column) / 2;
        QTRY_COMPARE_WITH_TIMEOUT(qRound(paragraph->mapToItem(w.transcriptList(), {}).x()), qRound(columnX), waitLimit);
        QCOMPARE(qRound(paragraph->width()), qRound(column));
        const QRectF asked = question->mapRectToItem(w.transcriptList(), question->boundingRect());
        QVERIFY2(asked.right() <= columnX + column + 0.5, qPrintable(QString::number(asked.right())));
        QVERIFY(asked.left() > columnX + column / 10);
        QVERIFY(asked.width() < column);
    }

    // The user's bubble is as wide as its widest line, up to 80 % of the column, and sits at the
    // column's right; every row of the message draws the same box, and the text fits it without
    // wrapping a line that would fit on one.
    // Paging to a version whose first paragraph is the same keeps every row of the bubble on one
    // width: the unchanged rows learn the message's new text too.
    void bubbleRowsAgreeAfterPagingAVersion()
    {
        const QString same = QStringLiteral("The same first line.");
        const ChatMessages path = MessageVersions::branched(
            {ChatMessage::make(ChatRole::user, same + QStringLiteral("\n\nshort")),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("A"))},
            0,
            {ChatMessage::make(ChatRole::user,
                               same + QStringLiteral("\n\nA far longer second paragraph, wider than the first.")),
             ChatMessage::make(ChatRole::assistant, QStringLiteral("B"))});
        TranscriptWindow w(path);
        QVERIFY(w.isReady());
        w.window()->resize(1280, w.window()->height());
        const auto agree = [&] {
            const QList<QQuickItem *> boxes = w.findAllInBubble(0, QStringLiteral("bubbleBox"));
            if (boxes.size() < 2)
                return false;
            for (QQuickItem *piece : boxes) {
                if (piece->x() != boxes.first()->x() || piece->width() != boxes.first()->width())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(agree(), waitLimit);
        const qreal wide = w.findAllInBubble(0, QStringLiteral("bubbleBox")).first()->width();
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(0, QStringLiteral("previousVersionButton")), waitLimit);
        w.click(w.findInBubble(0, QStringLiteral("previousVersionButton")));
        QTRY_VERIFY_WITH_TIMEOUT(agree() && w.findAllInBubble(0, QStringLiteral("bubbleBox")).first()->width() < wide,
                                 waitLimit);
    }

    void userBubbleFitsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("capped");
        QTest::newRow("one word") << QStringLiteral("Hi") << false;
        QTest::newRow("one line") << QStringLiteral("What should I pack for a week in *Lisbon* in May?") << false;
        QTest::newRow("blocks") << QStringLiteral("# A heading\n\nA **short** paragraph.\n\n- an item\n- another "
                                                  "item\n\n1. first\n\n> a quoted `line`")
                                << false;
        QTest::newRow("long paragraph") << QString(QStringLiteral("a rather long sentence ")).repeated(20) << true;
        QTest::newRow("code block") << QStringLiteral("Run:\n\n```\nls\n```") << true;
    }

    void userBubbleFitsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, capped);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, text),
                                         ChatMessage::make(ChatRole::assistant, QStringLiteral("Noted."))});
        QVERIFY(w.isReady());
        w.window()->resize(1280, w.window()->height());
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(1, QStringLiteral("paragraphBlock")), waitLimit);
        QQuickTest::qWaitForPolish(w.window());
        QQuickItem *list = w.transcriptList();
        const qreal column = std::min(DesignTokens().readingColumnWidth(), list->width() - 2 * DesignTokens::spacingL);
        const qreal columnRight = (list->width() - column) / 2 + column;

        const QList<QQuickItem *> boxes = w.findAllInBubble(0, QStringLiteral("bubbleBox"));
        QVERIFY(!boxes.isEmpty());
        const QRectF box = boxes.first()->mapRectToItem(list, boxes.first()->boundingRect());
        for (QQuickItem *piece : boxes) {
            const QRectF rect = piece->mapRectToItem(list, piece->boundingRect());
            QCOMPARE(rect.left(), box.left());
            QCOMPARE(rect.width(), box.width());
        }
        QCOMPARE(qRound(box.right()), qRound(columnRight));
        if (capped)
            QCOMPARE(qRound(box.width()), qRound(column * 0.8));
        else
            QVERIFY2(box.width() < column * 0.8, qPrintable(QString::number(box.width())));
        if (text.size() < 4)
            QVERIFY2(box.width() < column * 0.2, qPrintable(QString::number(box.width())));

        // Every text of the bubble lies inside it, on one line when its source is one line.
        const QList<QQuickItem *> rows = w.bubbleRows(0);
        for (QQuickItem *row : rows) {
            QList<QQuickItem *> pending {row};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                pending.append(item->childItems());
                if (!item->inherits("QQuickTextEdit"))
                    continue;
                const QRectF rect = item->mapRectToItem(list, item->boundingRect());
                QVERIFY(rect.left() >= box.left() && rect.right() <= box.right() + 0.5);
                if (!capped)
                    QCOMPARE(item->property("lineCount").toInt(), 1);
            }
        }
        // The header and the action row line up with the bubble's right edge.
        QQuickItem *actions = w.findInBubble(0, QStringLiteral("footer"));
        QCOMPARE(qRound(actions->mapRectToItem(list, actions->boundingRect()).right()), qRound(box.right()));
    }

    // A reply's small line names its role (no model is known here) above its text; a user's
    // message shows no label, its header row still names it for a screen reader.
    void onlyRepliesCarryALabel()
    {
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("Hi")),
                                         ChatMessage::make(ChatRole::assistant, QStringLiteral("Hello."))});
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(1, QStringLiteral("paragraphBlock")), waitLimit);
        QCOMPARE(w.findInBubble(1, QStringLiteral("roleLabel"))->property("text").toString(),
                 QStringLiteral("Assistant"));
        QVERIFY(!w.findInBubble(0, QStringLiteral("roleLabel")));
        QAccessibleInterface *header = QAccessible::queryAccessibleInterface(w.bubble(0));
        QVERIFY(header);
        QCOMPARE(header->text(QAccessible::Name), QStringLiteral("You"));
        // The reply's line sits close above its text, and well below the question.
        QQuickItem *list = w.transcriptList();
        const qreal label = w.findInBubble(1, QStringLiteral("roleLabel"))->mapToItem(list, {}).y();
        const qreal answer = w.findInBubble(1, QStringLiteral("paragraphBlock"))->mapToItem(list, {}).y();
        QQuickItem *question = w.findAllInBubble(0, QStringLiteral("bubbleBox")).last();
        const qreal questionEnd = question->mapRectToItem(list, question->boundingRect()).bottom();
        QVERIFY(answer - label < label - questionEnd);
    }

    // One row of actions under each message: shown while the pointer is over any row of that
    // message or one of its actions has the keyboard, hidden otherwise, and hidden or shown it
    // keeps its place and stays in the Tab order.
    void actionRowShowsOnHoverAndFocus()
    {
        TranscriptWindow w(ChatMessages {
            ChatMessage::make(ChatRole::user, QStringLiteral("Hi")),
            ChatMessage::make(ChatRole::assistant, QStringLiteral("First paragraph.\n\nSecond paragraph."))});
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.findAllInBubble(1, QStringLiteral("paragraphBlock")).size() == 2, waitLimit);
        QQuickItem *questionActions = w.findInBubble(0, QStringLiteral("messageActions"));
        QQuickItem *replyActions = w.findInBubble(1, QStringLiteral("messageActions"));
        QVERIFY(questionActions && replyActions);
        const auto shown = [](QQuickItem *actions) { return actions->opacity() == 1; };
        const auto hidden = [](QQuickItem *actions) { return actions->opacity() == 0; };
        const auto moveTo = [&](QQuickItem *item) {
            QTest::mouseMove(w.window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        QQuickItem *copy = w.findInBubble(1, QStringLiteral("footerCopyButton"));
        QTRY_VERIFY_WITH_TIMEOUT(hidden(replyActions) && hidden(questionActions), waitLimit);
        const QRectF place = replyActions->mapRectToScene(replyActions->boundingRect());
        QVERIFY(copy->isVisible() && copy->property("activeFocusOnTab").toBool());

        // Over the reply's second paragraph, then along its rows to its own copy button.
        moveTo(w.findAllInBubble(1, QStringLiteral("paragraphBlock")).last());
        QTRY_VERIFY_WITH_TIMEOUT(shown(replyActions), waitLimit);
        QVERIFY(hidden(questionActions));
        for (QQuickItem *item : {w.findAllInBubble(1, QStringLiteral("paragraphBlock")).first(), w.bubble(1), copy}) {
            moveTo(item);
            QVERIFY(replyActions->parentItem()->parentItem()->property("actionsShown").toBool());
        }
        QCOMPARE(replyActions->mapRectToScene(replyActions->boundingRect()), place);

        // Over the question: its actions show, the reply's go.
        moveTo(w.findInBubble(0, QStringLiteral("paragraphBlock")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(questionActions) && hidden(replyActions), waitLimit);

        // Away from every message: none show, until one of them has the keyboard.
        moveTo(w.find(QStringLiteral("composerInput")));
        QTRY_VERIFY_WITH_TIMEOUT(hidden(questionActions) && hidden(replyActions), waitLimit);
        copy->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(shown(replyActions), waitLimit);
        QVERIFY(hidden(questionActions));
        w.find(QStringLiteral("composerInput"))->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(hidden(replyActions), waitLimit);
    }

    // The rows report the pointer in whatever order: entering the next row before leaving the
    // last keeps the message, and a row that goes away while hovered stops counting.
    void hoverOfAMessageSurvivesMovesBetweenItsRows()
    {
        MessageHover hover;
        QQuickItem first, second, other;
        const QString id = QStringLiteral("A");
        hover.setHovered(&first, id, true);
        hover.setHovered(&second, id, true);
        hover.setHovered(&first, id, false);
        QCOMPARE(hover.messageId(), id);
        hover.setHovered(&second, id, false);
        QCOMPARE(hover.messageId(), QString());

        hover.setHovered(&first, id, true);
        {
            QQuickItem gone;
            hover.setHovered(&gone, QStringLiteral("B"), true);
            QCOMPARE(hover.messageId(), QStringLiteral("B"));
        }
        QCOMPARE(hover.messageId(), id);
        hover.setHovered(&other, QStringLiteral("C"), true);
        hover.setHovered(&first, id, false);
        QCOMPARE(hover.messageId(), QStringLiteral("C"));
    }

    // A header of three cells: the short row ends with an empty cell, the long row loses its
    // fourth, and every cell sits in its header's column.
    void raggedTableRowsFollowTheHeader()
    {
        TranscriptWindow w(ChatMessages {ChatMessage::make(
            ChatRole::assistant,
            QStringLiteral(
                "| Name | Kind | **Size** |\n|---|---|---|\n| a.txt | text |\n| b.png | image | 4 KB | extra |"))});
        QVERIFY(w.isReady());
        QQuickItem *table = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((table = w.find(QStringLiteral("tableBlock"))), waitLimit);
        const auto headers = TranscriptWindow::findAllIn(table, QStringLiteral("tableHeaderCell"));
        const auto cells = TranscriptWindow::findAllIn(table, QStringLiteral("tableCell"));
        QCOMPARE(headers.size(), 3);
        // Two rows of three: the first is padded from two cells, the second cut from four.
        QCOMPARE(cells.size(), 6);

        QStringList texts;
        for (QQuickItem *cell : cells)
            texts.append(plainText(cell));
        QCOMPARE(texts, QStringList({"a.txt", "text", "", "b.png", "image", "4 KB"}));
        QCOMPARE(plainText(headers[2]), QStringLiteral("Size"));
        QVERIFY(headers[0]->property("font").value<QFont>().bold());
        // The cells come row by row, so i % 3 is the column: cell 4, "image", belongs under header
        // 1.
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(cells[i]->x(), headers[i % 3]->x());
        // Cell 3 is the first of the second row.
        QVERIFY(cells[3]->y() > cells[0]->y());
    }

    // A table too wide for the column fits it: the long columns wrap, the short ones keep their
    // words on one line; a table that fits is as wide as its cells and nothing wraps.
    void tableFitsTheColumnWrappingItsLongColumns_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QList<bool>>("wrapped");
        const QString note = QStringLiteral("a long note that keeps going well past any width a column could give it");
        QTest::newRow("fits") << QStringLiteral("| Name | Kind |\n|---|---|\n| alpha | str |")
                              << QList<bool> {false, false};
        // Wider than an equal share of the column, but there is room for it beside the others.
        QTest::newRow("one wide column") << QStringLiteral(
            "| Name | Kind | Note |\n|---|---|---|\n| alpha | str | a note wider than a third of it |")
                                         << QList<bool> {false, false, false};
        QTest::newRow("one long column")
            << QStringLiteral("| Name | Kind | Note |\n|---|---|---|\n| alpha | str | %1 |").arg(note)
            << QList<bool> {false, false, true};
        QTest::newRow("every column long") << QStringLiteral("| A | B | C |\n|---|---|---|\n| %1 | %1 | %1 |").arg(note)
                                           << QList<bool> {true, true, true};
    }

    void tableFitsTheColumnWrappingItsLongColumns()
    {
        QFETCH(QString, markdown);
        QFETCH(QList<bool>, wrapped);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::assistant, markdown)});
        QVERIFY(w.isReady());
        w.window()->resize(760, 480);
        QQuickItem *table = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((table = w.find(QStringLiteral("tableBlock"))), waitLimit);
        QList<QQuickItem *> cells;
        QTRY_COMPARE_WITH_TIMEOUT((cells = TranscriptWindow::findAllIn(table, QStringLiteral("tableCell"))).size(),
                                  wrapped.size(), waitLimit);
        // The layout settles over a few passes as wrapped cells grow taller.
        const auto laidOut = [&] {
            if (table->width() > table->property("maximumWidth").toReal() + 0.5)
                return false;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                const QRectF inTable
                    = cells[i]->mapRectToItem(table, QRectF(0, 0, cells[i]->width(), cells[i]->height()));
                if ((cells[i]->property("lineCount").toInt() > 1) != wrapped[i]
                    || inTable.right() > table->width() + 0.5)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(laidOut(), waitLimit);
    }

    void codeBlockCopiesExactlyItsCode()
    {
        // The tab, the quotes and the tags would show any conversion or escaping on the way to the
        // display or the clipboard.
        const QString code = QStringLiteral("def greet(name):\n\treturn f\"<b>{name}</b>\"  # done");
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::assistant,
                                                           QStringLiteral("Here:\n\n```Python\n") + code
                                                               + QStringLiteral("\n```\n\n```\nplain\n```"))});
        QVERIFY(w.isReady());
        QList<QQuickItem *> blocks;
        QTRY_COMPARE((blocks = w.findAll(QStringLiteral("codeBlock"))).size(), 2);
        // The label keeps the spelling of the fence, capital included; a fence without a language
        // is labelled "code".
        QCOMPARE(TranscriptWindow::findIn(blocks[0], QStringLiteral("codeLanguage"))->property("text").toString(),
                 QStringLiteral("Python"));
        QCOMPARE(TranscriptWindow::findIn(blocks[1], QStringLiteral("codeLanguage"))->property("text").toString(),
                 QStringLiteral("code"));
        QString shown;
        QQuickItem *codeText = TranscriptWindow::findIn(blocks[0], QStringLiteral("codeText"));
        // getText belongs to the QML text item, so it is invoked by name, over the whole range
        // from 0 to its length.
        QMetaObject::invokeMethod(codeText, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                  Q_ARG(int, codeText->property("length").toInt()));
        // The text document may separate lines with U+2029, so these are turned back into line
        // feeds before comparing.
        QCOMPARE(shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n')), code);

        QQuickItem *copy = TranscriptWindow::findIn(blocks[0], QStringLiteral("codeCopyButton"));
        w.click(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        QVERIFY(copy->property("copied").toBool());
        // The confirmation belongs to one block; the second block's button must not change.
        QVERIFY(!TranscriptWindow::findIn(blocks[1], QStringLiteral("codeCopyButton"))->property("copied").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!copy->property("copied").toBool(), 5000);
    }

    // The copy confirmation lives in the code block's item, which stays while the reply grows.
    void codeBlockKeepsItsCopyFeedbackWhileTheReplyGrows()
    {
        TranscriptWindow w(ChatMessages {});
        QVERIFY(w.isReady());
        const QString code = QStringLiteral("print(1)");
        const QString reply = QStringLiteral("```python\n") + code + QStringLiteral("\n```\n\n")
            + QString(QStringLiteral("more words ")).repeated(600); // outlasts a slow run; stopped below
        w.server().setChatReply(ProviderWire::openAI, streamed(reply, 6, 15));

        send(w, QStringLiteral("Show code"));
        QQuickItem *block = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(w.chat().messageModel()->lastContentLength() > code.size() + 30
                                     && (block = w.find(QStringLiteral("codeBlock"))),
                                 waitLimit);
        QPointer<QQuickItem> kept(block);
        QQuickItem *copy = TranscriptWindow::findIn(block, QStringLiteral("codeCopyButton"));
        // Pressed without the pointer: the view follows the end and may already have moved on.
        QMetaObject::invokeMethod(copy, "clicked");
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        QVERIFY(copy->property("copied").toBool());

        const int copiedAt = w.chat().messageModel()->lastContentLength();
        QTRY_VERIFY_WITH_TIMEOUT(w.chat().messageModel()->lastContentLength() > copiedAt + 60, waitLimit);
        QVERIFY(kept);
        const QList<QQuickItem *> blocks = w.findAllInBubble(1, QStringLiteral("codeBlock"));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first(), kept.data());
        w.click(w.find(QStringLiteral("stopButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), waitLimit);
    }

    // Headings are semibold on the type scale, largest first, level 4 on at the body size; each
    // stands closer to the text it heads than to the text before it.
    void headingsAreSizedByTheirLevel()
    {
        TranscriptWindow w(ChatMessages {ChatMessage::make(
            ChatRole::assistant,
            QStringLiteral("# one\n\nbefore two\n\n## two\n\nafter two\n\n### three\n\n#### four\n\n###### six"))});
        QVERIFY(w.isReady());
        QList<QQuickItem *> headings;
        QTRY_COMPARE_WITH_TIMEOUT((headings = w.findAll(QStringLiteral("headingBlock"))).size(), 5, waitLimit);
        QMap<QString, qreal> sizes;
        for (QQuickItem *heading : headings) {
            const QFont font = heading->property("font").value<QFont>();
            QVERIFY(font.bold());
            sizes.insert(plainText(heading), font.pointSizeF());
        }
        QCOMPARE(sizes.value("one"), DesignTokens::heading1Size());
        QCOMPARE(sizes.value("two"), DesignTokens::heading2Size());
        QCOMPARE(sizes.value("three"), DesignTokens::heading3Size());
        QCOMPARE(sizes.value("four"), DesignTokens::bodySize());
        QCOMPARE(sizes.value("six"), DesignTokens::bodySize());
        QVERIFY(sizes.value("one") > sizes.value("two") && sizes.value("two") > sizes.value("three")
                && sizes.value("three") > sizes.value("four"));

        QVERIFY(QQuickTest::qWaitForPolish(w.window()));
        QMap<QString, QQuickItem *> paragraphs;
        for (QQuickItem *paragraph : w.findAll(QStringLiteral("paragraphBlock")))
            paragraphs.insert(plainText(paragraph), paragraph);
        QQuickItem *two = *std::find_if(headings.cbegin(), headings.cend(),
                                        [](QQuickItem *heading) { return plainText(heading) == "two"; });
        const auto top = [](QQuickItem *item, qreal padding) { return item->mapToScene(QPointF(0, padding)).y(); };
        const qreal above = top(two, two->property("topPadding").toReal())
            - top(paragraphs.value("before two"), paragraphs.value("before two")->height());
        const qreal below = top(paragraphs.value("after two"), 0) - top(two, two->height());
        QVERIFY2(below > 0 && above > below, qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
    }

    // A long reply is many rows, and only those near the viewport are made: the end is shown,
    // the start is not built.
    void longReplyBuildsOnlyTheRowsInView()
    {
        QString reply;
        for (int i = 0; i < 2000; ++i)
            reply += QStringLiteral("Paragraph %1 of the reply.\n\n").arg(i);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::user, QStringLiteral("Count")),
                                         ChatMessage::make(ChatRole::assistant, reply)});
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QQuickItem *list = w.transcriptList();
        const int rows = list->property("count").toInt();
        QVERIFY(rows > 2000);
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        QVERIFY2(content->childItems().size() < rows / 4, qPrintable(QString::number(content->childItems().size())));

        QStringList shown;
        for (QQuickItem *paragraph : w.findAll(QStringLiteral("paragraphBlock")))
            shown.append(plainText(paragraph));
        QVERIFY(shown.contains(QStringLiteral("Paragraph 1999 of the reply.")));
        QVERIFY(!shown.contains(QStringLiteral("Paragraph 0 of the reply.")));
    }

    // A drag over a paragraph selects its words and Ctrl+C copies them as plain text.
    void paragraphTextIsSelectableAndCopies()
    {
        TranscriptWindow w(ChatMessages {
            ChatMessage::make(ChatRole::assistant,
                              QStringLiteral("Plain words then **strong words** and more words after them\n\n"
                                             "Line one\nline two\nline three"))});
        QVERIFY(w.isReady());
        QQuickItem *paragraph = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(w.findAll(QStringLiteral("paragraphBlock")).size() == 2, waitLimit);
        paragraph = w.findAll(QStringLiteral("paragraphBlock")).first();
        QVERIFY(QQuickTest::qWaitForPolish(w.window()));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        const qreal middle = paragraph->height() / 2;
        const QPoint from = paragraph->mapToScene(QPointF(1, middle)).toPoint();
        const QPoint to = paragraph->mapToScene(QPointF(paragraph->width() - 1, middle)).toPoint();
        QTest::mousePress(w.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int x = from.x(); x <= to.x(); x += 8)
            QTest::mouseMove(w.window(), QPoint(x, from.y()));
        QTest::mouseRelease(w.window(), Qt::LeftButton, Qt::NoModifier, to);
        const QString selected = paragraph->property("selectedText").toString();
        QVERIFY2(selected.startsWith(QStringLiteral("Plain words then strong")), qPrintable(selected));

        w.pressKey(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        // Read-only text shows no blinking cursor, which would redraw the idle window.
        QVERIFY(paragraph->hasActiveFocus());
        QVERIFY(!paragraph->property("cursorVisible").toBool());

        // A drag down over several lines selects them; the list does not take the drag to scroll.
        QQuickItem *list = w.transcriptList();
        const qreal contentY = list->property("contentY").toReal();
        QQuickItem *longParagraph = w.findAll(QStringLiteral("paragraphBlock")).last();
        QVERIFY(longParagraph->property("lineCount").toInt() >= 3);
        const QPoint top = longParagraph->mapToScene(QPointF(1, 4)).toPoint();
        const QPoint bottom = longParagraph->mapToScene(QPointF(40, longParagraph->height() - 4)).toPoint();
        QTest::mousePress(w.window(), Qt::LeftButton, Qt::NoModifier, top);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(w.window(), top + (bottom - top) * step / 10);
        QTest::mouseRelease(w.window(), Qt::LeftButton, Qt::NoModifier, bottom);
        const QString lines = longParagraph->property("selectedText").toString();
        QVERIFY2(lines.startsWith(QStringLiteral("Line one")) && lines.contains(QStringLiteral("line two")),
                 qPrintable(lines));
        QCOMPARE(list->property("contentY").toReal(), contentY);
    }

    // A copy of a selection takes exactly its characters: inline code shows as a padded chip, and the
    // padding is not copied, while a narrow space written in the code is.
    void selectionWithInlineCodeCopiesItsText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("copied");
        QTest::newRow("code inside prose") << "Run `make all` now"
                                           << "Run make all now";
        QTest::newRow("code at both ends") << "`start` and `end`"
                                           << "start and end";
        QTest::newRow("narrow space in the code") << QString("`a\u202Fb` kept") << QString("a\u202Fb kept");
        QTest::newRow("code in strong and in a link") << "**bold `code`** and [link `x`](https://example.com)"
                                                      << "bold code and link x";
        QTest::newRow("two lines") << "first `one`\nsecond `two`"
                                   << "first one\nsecond two";
    }

    void selectionWithInlineCodeCopiesItsText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, copied);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::assistant, markdown)});
        QVERIFY(w.isReady());
        QQuickItem *paragraph = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((paragraph = w.find(QStringLiteral("paragraphBlock"))), waitLimit);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        paragraph->forceActiveFocus();
        w.pressKey(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!paragraph->property("selectedText").toString().isEmpty());
        w.pressKey(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);

        // The edit's own copy, as a mouse selection reaches X11's selection, is mended likewise.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(QMetaObject::invokeMethod(paragraph, "copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
    }

    // Many chips over many lines, and one chip that wraps: every code character lies in a chip on
    // its own line, and each chip gives one rectangle per line it spans.
    void chipRectanglesCoverEveryCodeCharacter()
    {
        QString markdown;
        for (int i = 0; i < 60; ++i)
            markdown += QStringLiteral("word `c%1` ").arg(i);
        markdown += QStringLiteral("`a long piece of code that must wrap over lines` end");
        const QFont font = QGuiApplication::font();
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(CodeChipPadding::padded(MarkdownText::inlineText(markdown), font));
        document.setTextWidth(QFontMetricsF(font).horizontalAdvance(QStringLiteral("a long piece of code")));
        const QList<QRectF> rects = CodeChipShapes::chipRects(&document);

        const QTextBlock block = document.begin();
        const QTextLayout *layout = block.layout();
        QVERIFY(layout->lineCount() > 20);
        const QString text = block.text();
        // The pads (narrow no-break spaces) open and close each piece of code.
        int characters = 0;
        bool inCode = false;
        for (int position = 0; position < text.size(); ++position) {
            if (text.at(position) == QChar(0x202F)) {
                inCode = !inCode;
                continue;
            }
            if (!inCode || text.at(position).isSpace())
                continue;
            ++characters;
            const QTextLine line = layout->lineForTextPosition(position);
            const QPointF middle((line.cursorToX(position) + line.cursorToX(position + 1)) / 2,
                                 line.y() + line.height() / 2);
            QVERIFY2(std::any_of(rects.cbegin(), rects.cend(), [&](const QRectF &r) { return r.contains(middle); }),
                     qPrintable(QStringLiteral("code character %1 outside every chip").arg(position)));
        }
        QVERIFY(characters > 100);
        QVERIFY(rects.size() > 61);
    }

    // Inline code sits on a rounded chip drawn behind the text that covers exactly the code and its
    // padding, and follows the text when the window's width moves the code to another place.
    void inlineCodeSitsOnItsChip()
    {
        const QString words = QStringLiteral("words that wrap across the column of the transcript ").repeated(4);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::assistant, words + QStringLiteral("`chip` end"))});
        QVERIFY(w.isReady());
        QQuickItem *paragraph = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((paragraph = w.find(QStringLiteral("paragraphBlock"))), waitLimit);
        QString shown;
        QMetaObject::invokeMethod(paragraph, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                  Q_ARG(int, paragraph->property("length").toInt()));
        const int code = int(shown.indexOf(QStringLiteral("chip")));
        QVERIFY(code > 0);
        const auto at = [paragraph](int position) {
            QRectF rect;
            QMetaObject::invokeMethod(paragraph, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, position));
            return rect;
        };
        // One chip, from before the code's first glyph to after its last, on the code's line.
        const auto covered = [&] {
            const QList<QQuickItem *> chips = TranscriptWindow::findAllIn(paragraph, QStringLiteral("codeChip"));
            if (chips.size() != 1)
                return false;
            const QRectF chip(chips.first()->position(), chips.first()->size());
            const QRectF first = at(code);
            const QRectF last = at(code + 4);
            return chip.left() < first.left() && chip.right() > last.left() && chip.top() <= first.center().y()
                && chip.bottom() >= first.center().y() && chips.first()->property("radius").toReal() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(covered(), waitLimit);

        const QRectF before = at(code);
        w.window()->resize(w.window()->width() - 150, w.window()->height());
        QTRY_VERIFY_WITH_TIMEOUT(at(code) != before, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(covered(), waitLimit);
    }

    // List items hang: the markers sit right-aligned in one gutter, every item's text starts at one
    // x right of it, whatever the width of its number, and a wrapped line starts there too.
    void listItemsHangTheirText_data()
    {
        QTest::addColumn<QString>("markdown");
        const QString wrapping
            = QStringLiteral("long enough to wrap onto another line of the narrow reading column, ").repeated(3);
        QTest::newRow("numbered") << "8. eight\n9. nine\n10. ten, " + wrapping;
        QTest::newRow("bulleted") << "- one\n- two, " + wrapping;
    }

    void listItemsHangTheirText()
    {
        QFETCH(QString, markdown);
        TranscriptWindow w(ChatMessages {ChatMessage::make(ChatRole::assistant, markdown)});
        QVERIFY(w.isReady());
        w.window()->resize(760, 480);
        QList<QQuickItem *> items;
        QTRY_VERIFY_WITH_TIMEOUT((items = w.findAll(QStringLiteral("listItemBlock"))).size() >= 2, waitLimit);
        QVERIFY(QQuickTest::qWaitForPolish(w.window()));
        const auto sceneX = [](QQuickItem *item, qreal x) { return item->mapToScene(QPointF(x, 0)).x(); };
        QQuickItem *firstText = TranscriptWindow::findIn(items.first(), QStringLiteral("listItemText"));
        const qreal textX = sceneX(firstText, 0);
        QQuickItem *firstMarker = TranscriptWindow::findIn(items.first(), QStringLiteral("listMarker"));
        const qreal markerRight = sceneX(firstMarker, firstMarker->width());
        for (QQuickItem *item : items) {
            QQuickItem *text = TranscriptWindow::findIn(item, QStringLiteral("listItemText"));
            QQuickItem *marker = TranscriptWindow::findIn(item, QStringLiteral("listMarker"));
            QCOMPARE(sceneX(text, 0), textX);
            QCOMPARE(sceneX(marker, marker->width()), markerRight);
            // The glyphs, not only the label, end left of the text.
            QVERIFY(sceneX(marker, marker->width() - marker->property("contentWidth").toReal()) >= sceneX(item, 0));
            QVERIFY(markerRight < textX);
        }

        QQuickItem *last = TranscriptWindow::findIn(items.last(), QStringLiteral("listItemText"));
        QVERIFY(last->property("lineCount").toInt() >= 2);
        QRectF lastLine;
        QMetaObject::invokeMethod(last, "positionToRectangle", Q_RETURN_ARG(QRectF, lastLine),
                                  Q_ARG(int, last->property("length").toInt()));
        int lineStart = 0;
        QMetaObject::invokeMethod(last, "positionAt", Q_RETURN_ARG(int, lineStart), Q_ARG(qreal, 0),
                                  Q_ARG(qreal, lastLine.center().y()));
        QRectF startRect;
        QMetaObject::invokeMethod(last, "positionToRectangle", Q_RETURN_ARG(QRectF, startRect), Q_ARG(int, lineStart));
        QVERIFY(startRect.y() > 0);
        QVERIFY(qAbs(sceneX(last, startRect.x()) - textX) <= 1);
    }

    // An error that appears while the user reads further up scrolls itself into view.
    void errorRowBringsItselfIntoView()
    {
        TranscriptWindow w(longConversation(12));
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.scroll().contentChangeInProgress(), waitLimit);
        QQuickItem *list = w.transcriptList();
        QTRY_VERIFY_WITH_TIMEOUT(wheelUpLeftTheEnd(w), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), waitLimit);

        w.chat().setErrorText(QStringLiteral("Could not connect to the server."));
        QQuickItem *error = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((error = w.find(QStringLiteral("errorRow"))), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        const QRectF shown = error->mapRectToItem(list, QRectF(0, 0, error->width(), error->height()));
        QVERIFY(shown.top() >= 0 && shown.bottom() <= list->height());
    }

    // At the end, the end stays in view when the window gets shorter or the composer taller.
    void endStaysInViewWhenTheViewportShrinks()
    {
        TranscriptWindow w(longConversation(12));
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.scroll().contentChangeInProgress(), waitLimit);
        QQuickItem *list = w.transcriptList();

        const qreal before = list->height();
        w.window()->resize(w.window()->width(), w.window()->height() - 200);
        QTRY_VERIFY_WITH_TIMEOUT(list->height() < before - 150, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QVERIFY(w.scroll().autoScroll());

        w.find(QStringLiteral("composerInput"))->forceActiveFocus();
        const qreal shorter = list->height();
        for (int line = 0; line < 4; ++line)
            w.pressKey(Qt::Key_Return, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(list->height() < shorter - 40, waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(w.distanceFromEnd() <= 1, waitLimit);
        QVERIFY(w.scroll().autoScroll());
    }

    // A mouse drag over the code selects it; the code does not wrap.
    void codeIsSelectableWithTheMouse()
    {
        const QString line = QStringLiteral("let total = values.reduce((sum, value) => sum + value, 0); ").repeated(4);
        TranscriptWindow w(ChatMessages {
            ChatMessage::make(ChatRole::assistant, QStringLiteral("```js\n") + line + QStringLiteral("\n```"))});
        QVERIFY(w.isReady());
        QQuickItem *codeText = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((codeText = w.find(QStringLiteral("codeText"))), waitLimit);
        QQuickItem *block = w.find(QStringLiteral("codeBlock"));
        // The text runs past the edge of its block and still counts as one line, so it has not
        // been wrapped.
        QVERIFY(codeText->width() > block->width());
        QCOMPARE(codeText->property("lineCount").toInt(), 1);

        // The positions below are computed once, so the layout has to be final before they are
        // mapped to the window.
        QVERIFY(QQuickTest::qWaitForPolish(w.window()));
        const QPoint from = codeText->mapToScene(QPointF(2, codeText->height() / 2)).toPoint();
        const QPoint to = codeText->mapToScene(QPointF(160, codeText->height() / 2)).toPoint();
        QTest::mousePress(w.window(), Qt::LeftButton, Qt::NoModifier, from);
        // The selection follows the pointer, so the drag is played as moves 8 pixels apart and not
        // as a single jump to the end.
        for (int x = from.x(); x <= to.x(); x += 8)
            QTest::mouseMove(w.window(), QPoint(x, from.y()));
        QTest::mouseRelease(w.window(), Qt::LeftButton, Qt::NoModifier, to);
        const QString selected = codeText->property("selectedText").toString();
        // The exact length depends on the font. A selection that begins at the first character is
        // a prefix of the line, which the next check requires.
        QVERIFY2(selected.size() > 8, qPrintable(selected));
        QVERIFY(line.startsWith(selected));
    }
};

// The windows and the clipboard need a GUI application object, which this macro creates before it
// runs the tests.
QTEST_MAIN(TestTranscript)
#include "tst_transcript.moc"
