/*
 * Drives the per-message controls by clicks and keys and checks the conversation that results.
 * Each test builds a TranscriptWindow from a message path, waits until the wanted control exists,
 * acts on it, then compares the view model's messages with what the bubbles show. Where an action
 * asks for a reply, the server's answer is set before the click or key that sends it. Bubble
 * numbers count from 0 along the path shown.
 */
#include "engine/chatviewmodel.h"
#include "engine/messagelistmodel.h"
#include "model/messageversions.h"
#include "transcriptwindow.h"
#include "wirelines.h"

#include <QQuickStyle>
#include <QTest>

namespace {

// Generous: a loaded machine (tests run in parallel) can be slow to stream and lay out.
constexpr int waitLimit = 20000;

ChatMessage message(ChatRole role, const QString &content)
{
    return ChatMessage::make(role, content);
}

QStringList contents(const ChatMessages &messages)
{
    QStringList result;
    for (const ChatMessage &m : messages)
        result.append(m.content);
    return result;
}

// A missing item gives an empty string, so a polled comparison goes on waiting while a bubble is
// being rebuilt.
QString text(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

} // namespace

// The message actions on the transcript's header and footer rows, in a real window over a real
// view model, store and local provider.
class TestMessageActions : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before the first QML that uses Qt Quick Controls is loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Fusion")); }

    void pagerShowsTheOtherVersionsPath()
    {
        // The tail from index 1, "A" and "More", gets "B" as a second version. The path shown is
        // the newer one, hence 2/2 and no next version.
        const ChatMessages path = MessageVersions::branched(
            {message(ChatRole::user, "Hi"), message(ChatRole::assistant, "A"), message(ChatRole::user, "More")}, 1,
            {message(ChatRole::assistant, "B")});
        TranscriptWindow w(path);
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(1, "versionLabel"), waitLimit);
        QCOMPARE(text(w.findInBubble(1, "versionLabel")), QStringLiteral("2/2"));
        QVERIFY(!w.findInBubble(0, "versionLabel"));
        QVERIFY(!w.findInBubble(1, "nextVersionButton")->isEnabled());

        w.click(w.findInBubble(1, "previousVersionButton"));
        // Going back brings "More" along with "A": a version carries the messages that followed
        // it.
        QCOMPARE(contents(w.chat().messages()), (QStringList {"Hi", "A", "More"}));
        QTRY_COMPARE_WITH_TIMEOUT(text(w.findInBubble(1, "versionLabel")), QStringLiteral("1/2"), waitLimit);
        QVERIFY(!w.findInBubble(1, "previousVersionButton")->isEnabled());
        QCOMPARE(contents(w.chats().selected()->messages), (QStringList {"Hi", "A", "More"}));
    }

    void editReplacesTheMessageInPlaceAndSendsANewVersion()
    {
        TranscriptWindow w(ChatMessages {message(ChatRole::user, "Hi"), message(ChatRole::assistant, "A")});
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(0, "editButton"), waitLimit);
        QVERIFY(!w.findInBubble(1, "editButton"));

        // Escape gives the message back as it was.
        w.click(w.findInBubble(0, "editButton"));
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(0, "messageEditorInput"), waitLimit);
        QVERIFY(w.findAllInBubble(0, "paragraphBlock").isEmpty());
        // Escape reaches the editor only if it has the focus, so the key must wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(0, "messageEditorInput")->hasActiveFocus(), waitLimit);
        w.pressKey(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!w.findInBubble(0, "messageEditorInput"), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.findAllInBubble(0, "paragraphBlock").isEmpty(), waitLimit);
        QCOMPARE(w.chat().messageModel()->count(), 2);

        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"B"})));
        w.click(w.findInBubble(0, "editButton"));
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(0, "messageEditorInput"), waitLimit);
        // Looked up again, since the editor of the cancelled edit is gone.
        QQuickItem *field = w.findInBubble(0, "messageEditorInput");
        QCOMPARE(text(field), QStringLiteral("Hi"));
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), waitLimit);
        // Typing adds to "Hi" without a click at the end, so the result "Hi there" also checks
        // where the cursor starts.
        w.type(QStringLiteral(" there"));
        w.pressKey(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(contents(w.chat().messages()), (QStringList {"Hi there", "B"}), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming(), waitLimit);
        QVERIFY(!w.findInBubble(0, "messageEditorInput"));
        QTRY_COMPARE_WITH_TIMEOUT(text(w.findInBubble(0, "versionLabel")), QStringLiteral("2/2"), waitLimit);
    }

    void footerContinuesRegeneratesAndForks()
    {
        ChatMessage cut = message(ChatRole::assistant, "Once");
        // A reply cut off by length is what offers Continue.
        cut.ending = ReplyEnding::length;
        TranscriptWindow w(ChatMessages {message(ChatRole::user, "Tell"), cut});
        QVERIFY(w.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(w.findInBubble(1, "continueButton"), waitLimit);
        QVERIFY(!w.findInBubble(0, "continueButton"));
        QVERIFY(!w.findInBubble(0, "regenerateButton"));

        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({" upon"})));
        w.click(w.findInBubble(1, "continueButton"));
        // Not streaming is also true before the request has gone out, so the request count is
        // checked with it.
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming() && w.server().requests().size() == 1, waitLimit);
        QCOMPARE(contents(w.chat().messages()), (QStringList {"Tell", "Once upon"}));
        QTRY_VERIFY_WITH_TIMEOUT(!w.findInBubble(1, "continueButton"), waitLimit);

        w.server().setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Again"})));
        w.click(w.findInBubble(1, "regenerateButton"));
        // The server's count runs on from the continuation, hence 2.
        QTRY_VERIFY_WITH_TIMEOUT(!w.chat().isStreaming() && w.server().requests().size() == 2, waitLimit);
        QCOMPARE(contents(w.chat().messages()), (QStringList {"Tell", "Again"}));
        QTRY_COMPARE_WITH_TIMEOUT(text(w.findInBubble(1, "versionLabel")), QStringLiteral("2/2"), waitLimit);

        // Copied before the fork, which changes the selection.
        const QUuid original = *w.chats().selectedID();
        w.click(w.findInBubble(0, "forkButton"));
        QTRY_VERIFY_WITH_TIMEOUT(w.chats().selectedID() != original, waitLimit);
        // Forking at bubble 0 takes the path up to and including that message, and the reply stays
        // behind.
        QTRY_COMPARE_WITH_TIMEOUT(contents(w.chat().messages()), QStringList {"Tell"}, waitLimit);
        QCOMPARE(w.chats().conversations().size(), 2);
    }
};

QTEST_MAIN(TestMessageActions)
#include "tst_messageactions.moc"
