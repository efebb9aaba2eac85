#include "engine/scrollcontroller.h"
#include "recordingscrollhandle.h"
#include "steppedtiming.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestScrollController : public QObject
{
    Q_OBJECT

private slots:
    void geometryDecidesFollowing_data();
    void geometryDecidesFollowing();
    void echoWindowIgnoresOwnScrolls_data();
    void echoWindowIgnoresOwnScrolls();
    void withoutProxyNothingScrollsAndNoEchoWindow();
    void echoLastsUntilItsFramesAreDrawn();
    void contentChangeSuspendsReportsUntilSettled();
    void settleCatchesUpWithAStreamingReply();
    void newChangeDuringSettleStaysInProgress();
    void staleTokenLeavesChangeInProgress();
    void conversationSwitchScrollsOnceAnimated();
    void switchWithoutNewerChangeScrollsTwiceImmediately();
    void followingRulesOfTheTranscript();
    void resizedViewportKeepsTheEndWhileFollowing_data();
    void resizedViewportKeepsTheEndWhileFollowing();
    void errorBringsItselfIntoView();
    void settleAfterControllerIsGoneIsSkipped();
    void userScrollingHoldsGrowthThenRereads();
    void pressDuringTheHoldsSettleKeepsHolding();
    void holdEndingDuringAContentChangeRereadsAtItsEnd();

private:
    // The clock comes first because the controller is built from its timing. Members are destroyed
    // in reverse order, so the controller goes before the handle and the clock it uses.
    struct Fixture
    {
        SteppedTiming clock;
        RecordingScrollHandle handle;
        ScrollController scroll {clock.timing()};
        Fixture() { scroll.setProxy(&handle); }
    };

    // A report far below the bottom outside a stream, which turns following off unless ignored.
    static bool farReportIsIgnored(ScrollController &scroll)
    {
        // Following is switched on first so that the answer depends on this one report. The call
        // changes the controller: if the report counted, following is off afterwards and the
        // viewport height stays 500.
        scroll.setAutoScroll(true);
        scroll.setViewportHeight(500);
        scroll.reportBottomOffset(500 + 300, false);
        return scroll.autoScroll();
    }
};

// At most 64 below the viewport counts as near: with a height of 400, an offset of 464 is near and
// 464.5 is not. While idle the report turns following on or off; while streaming it can turn it
// off but not back on. Without a laid-out viewport, a streaming report is ignored and an idle one
// counts as at the bottom.
void TestScrollController::geometryDecidesFollowing_data()
{
    QTest::addColumn<double>("viewportHeight");
    QTest::addColumn<double>("distanceBelow"); // bottomOffset - viewportHeight
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    QTest::newRow("not laid out, streaming: ignored") << 0.0 << 500.0 << true << false << false;
    QTest::newRow("not laid out, idle: counts as at the bottom") << 0.0 << 500.0 << false << false << true;
    QTest::newRow("negative height, idle: at the bottom") << -1.0 << 500.0 << false << false << true;
    QTest::newRow("exactly the threshold is near") << 400.0 << 64.0 << false << false << true;
    QTest::newRow("just past the threshold is not") << 400.0 << 64.5 << false << true << false;
    QTest::newRow("idle, 100 below: stops following") << 400.0 << 100.0 << false << true << false;
    QTest::newRow("idle, anchor in view: follows") << 400.0 << -20.0 << false << false << true;
    QTest::newRow("streaming, user scrolled up: stops following") << 400.0 << 100.0 << true << true << false;
    QTest::newRow("streaming, back near the bottom: does not resume") << 400.0 << 10.0 << true << false << false;
    QTest::newRow("streaming, near the bottom: keeps following") << 400.0 << 10.0 << true << true << true;
}

void TestScrollController::geometryDecidesFollowing()
{
    QFETCH(double, viewportHeight);
    QFETCH(double, distanceBelow);
    QFETCH(bool, streaming);
    QFETCH(bool, before);
    QFETCH(bool, after);

    Fixture f;
    f.scroll.setAutoScroll(before);
    // Attached after the starting state is set, so it counts the change made by the report alone.
    QSignalSpy changed(&f.scroll, &ScrollController::autoScrollChanged);
    f.scroll.setViewportHeight(viewportHeight);
    f.scroll.reportBottomOffset(viewportHeight + distanceBelow, streaming);

    QCOMPARE(f.scroll.autoScroll(), after);
    QCOMPARE(changed.size(), before == after ? 0 : 1);
}

// The window is 350 ms for an animated scroll and 150 ms for an immediate one. With scrolls at 0
// and 100 ms, animated then immediate gives deadlines at 350 and 250, and the later one stands;
// the reverse order gives 150 and 450.
void TestScrollController::echoWindowIgnoresOwnScrolls_data()
{
    QTest::addColumn<QList<bool>>("scrollsAnimated"); // one scroll every 100 ms
    QTest::addColumn<int>("windowEndsAtMs"); // after the first scroll

    QTest::newRow("animated") << QList<bool> {true} << 350;
    QTest::newRow("immediate") << QList<bool> {false} << 150;
    QTest::newRow("animated then immediate: the later deadline wins") << QList<bool> {true, false} << 350;
    QTest::newRow("immediate then animated") << QList<bool> {false, true} << 450;
}

void TestScrollController::echoWindowIgnoresOwnScrolls()
{
    QFETCH(QList<bool>, scrollsAnimated);
    QFETCH(int, windowEndsAtMs);

    Fixture f;
    for (qsizetype i = 0; i < scrollsAnimated.size(); ++i) {
        if (i > 0)
            f.clock.advance(100ms);
        f.scroll.scrollToBottom(scrollsAnimated[i]);
    }
    QCOMPARE(f.handle.requests.size(), scrollsAnimated.size());
    QCOMPARE(f.handle.requests.first().first, QStringLiteral("bottom-anchor"));
    QCOMPARE(f.handle.requests.last().second, scrollsAnimated.last());

    // The clock has moved 100 ms for every scroll after the first, while the table counts from the
    // first scroll.
    const int elapsed = int(100 * (scrollsAnimated.size() - 1));
    // Stops one millisecond before the end: for 450 with two scrolls it advances 349, reaching
    // 449, where the report is still ignored. The next millisecond reaches the deadline itself,
    // which is already outside the window.
    f.clock.advance(std::chrono::milliseconds(windowEndsAtMs - elapsed - 1));
    QVERIFY(farReportIsIgnored(f.scroll));
    f.clock.advance(1ms);
    QVERIFY(!farReportIsIgnored(f.scroll));
}

void TestScrollController::withoutProxyNothingScrollsAndNoEchoWindow()
{
    SteppedTiming clock;
    ScrollController scroll(clock.timing());
    {
        RecordingScrollHandle gone;
        scroll.setProxy(&gone);
    }
    // The handle was destroyed at the end of its block, and the controller must notice this by
    // itself rather than keep a dangling pointer.
    QCOMPARE(scroll.proxy(), nullptr);
    // With no handle nothing can move, so no echo is to be expected and the next report has to
    // count as real.
    scroll.scrollToBottom(true);
    QVERIFY(!farReportIsIgnored(scroll));
}

// A slow frame outlasts the echo window: what the scroll's own frames report is still an echo.
void TestScrollController::echoLastsUntilItsFramesAreDrawn()
{
    Fixture f;
    // This first frame switches on the frame condition; in tests where no frame is ever drawn, the
    // window ends by time alone.
    f.scroll.frameDrawn(); // the view reports frames
    f.scroll.scrollToBottom(false);
    // Long past the time window, so in the loop below just the frames still to be drawn keep the
    // reports ignored.
    f.clock.advance(ScrollController::animatedEchoWindow * 3);
    for (int frame = 0; frame < ScrollController::echoFrames; ++frame) {
        QVERIFY(farReportIsIgnored(f.scroll));
        f.scroll.frameDrawn();
    }
    QVERIFY(!farReportIsIgnored(f.scroll));

    // Frames alone do not end the time window.
    f.scroll.scrollToBottom(true);
    // Now the frames are used up while the clock stands still. The window closes when both the
    // frames and the time have passed, whichever comes last.
    for (int frame = 0; frame < ScrollController::echoFrames; ++frame)
        f.scroll.frameDrawn();
    QVERIFY(farReportIsIgnored(f.scroll));
    f.clock.advance(ScrollController::animatedEchoWindow);
    QVERIFY(!farReportIsIgnored(f.scroll));
}

void TestScrollController::contentChangeSuspendsReportsUntilSettled()
{
    Fixture f;
    f.scroll.setAutoScroll(false);
    // Beginning a change turns following on, even though it was off, and hands out a token,
    // starting from 1.
    const qint64 token = f.scroll.beginContentChange();
    QCOMPARE(token, 1);
    QVERIFY(f.scroll.autoScroll());
    QVERIFY(f.scroll.contentChangeInProgress());
    // No scroll has been made, so it is the change in progress that has the report ignored, not an
    // echo window.
    QVERIFY(farReportIsIgnored(f.scroll));

    // The end is delayed by 750 ms, and reports stay ignored until that moment: not yet at 749,
    // done at 750.
    f.scroll.endContentChangeSoon(token);
    f.clock.advance(749ms);
    QVERIFY(f.scroll.contentChangeInProgress());
    QVERIFY(farReportIsIgnored(f.scroll));

    f.clock.advance(1ms);
    QVERIFY(!f.scroll.contentChangeInProgress());
    // A token of 0 stands for no change in progress.
    QCOMPARE(f.scroll.beginToken(), 0);
    QVERIFY(!farReportIsIgnored(f.scroll));
}

// The send's change hides the reply's first growth; once it settles the view catches up, and the
// geometry that growth reports late is an echo of that scroll, not the user leaving the end.
void TestScrollController::settleCatchesUpWithAStreamingReply()
{
    Fixture f;
    const qint64 token = f.scroll.beginContentChange();
    f.scroll.endContentChangeSoon(token);
    f.scroll.setViewportHeight(500);
    // During the change, growth sends no scroll and the report 300 below the end does not stop
    // following.
    f.scroll.handleLastMessageGrowth(true);
    f.scroll.reportBottomOffset(500 + 300, true);
    QVERIFY(f.handle.requests.isEmpty());

    // When the change ends the controller makes up for the missed growth with a single immediate
    // scroll.
    f.clock.advance(ScrollController::settleDelay);
    QCOMPARE(f.handle.requests, (QList<QPair<QString, bool>> {{ScrollController::bottomAnchorId(), false}}));
    // This is 400 below the end, far past the threshold, but it falls inside the echo window of
    // the catch-up scroll, so following stays on.
    f.scroll.reportBottomOffset(500 + 400, true);
    QVERIFY(f.scroll.autoScroll());

    // Not while the user holds the view, and not outside a stream.
    for (const bool userHolds : {true, false}) {
        Fixture g;
        const qint64 next = g.scroll.beginContentChange();
        g.scroll.endContentChangeSoon(next);
        if (userHolds)
            g.scroll.reportUserScrolling(true, true);
        else
            g.scroll.reportBottomOffset(0, false);
        g.clock.advance(ScrollController::settleDelay);
        QVERIFY(g.handle.requests.isEmpty());
    }
}

void TestScrollController::newChangeDuringSettleStaysInProgress()
{
    Fixture f;
    const qint64 first = f.scroll.beginContentChange();
    f.scroll.endContentChangeSoon(first);
    f.clock.advance(500ms);
    // The first change would have ended at 750 ms. Beginning another at 500 makes that pending end
    // stale, so at 1500 ms the second is still in progress and needs its own end.
    const qint64 second = f.scroll.beginContentChange();
    QCOMPARE(second, first + 1);

    f.clock.advance(1s);
    QVERIFY(f.scroll.contentChangeInProgress());
    QCOMPARE(f.scroll.beginToken(), second);

    f.scroll.endContentChangeSoon(second);
    f.clock.advance(750ms);
    QVERIFY(!f.scroll.contentChangeInProgress());
}

void TestScrollController::staleTokenLeavesChangeInProgress()
{
    Fixture f;
    const qint64 first = f.scroll.beginContentChange();
    f.scroll.beginContentChange();
    // Ending with a token that is no longer the newest does nothing, however long the wait.
    f.scroll.endContentChangeSoon(first);
    f.clock.advance(2s);
    QVERIFY(f.scroll.contentChangeInProgress());
    QVERIFY(farReportIsIgnored(f.scroll));
}

void TestScrollController::conversationSwitchScrollsOnceAnimated()
{
    // The window's switch: take a token, activate (which ends the turn and so runs the
    // stream-end sequence with a newer token), then the switch's own passes.
    Fixture f;
    f.scroll.setAutoScroll(false);
    // followStreamEnd() begins a newer change, so this token is out of date when the switch uses
    // it. The switch's two immediate passes are then left out, and one animated scroll remains.
    const qint64 switchToken = f.scroll.beginContentChange();
    f.scroll.followStreamEnd();
    f.scroll.followConversationSwitch(switchToken);
    QVERIFY(f.scroll.autoScroll());

    // The scroll is made in a later turn of the event loop, not within the calls above; the second
    // turn shows that no further one follows.
    f.clock.runOneTurn();
    QCOMPARE(f.handle.requests, (QList<QPair<QString, bool>> {{"bottom-anchor", true}}));
    f.clock.runOneTurn();
    QCOMPARE(f.handle.requests.size(), 1);

    QVERIFY(f.scroll.contentChangeInProgress());
    f.clock.advance(750ms);
    QVERIFY(!f.scroll.contentChangeInProgress());
    QCOMPARE(f.handle.requests.size(), 1);
}

void TestScrollController::switchWithoutNewerChangeScrollsTwiceImmediately()
{
    Fixture f;
    // Nothing newer begins, so the token is still current and the switch makes both of its passes,
    // one per turn, without animation. The change stays in progress between them and ends 750 ms
    // after the second.
    const qint64 token = f.scroll.beginContentChange();
    f.scroll.followConversationSwitch(token);
    f.clock.runOneTurn();
    QCOMPARE(f.handle.requests.size(), 1);
    QVERIFY(f.scroll.contentChangeInProgress());
    f.clock.runOneTurn();
    QCOMPARE(f.handle.requests, (QList<QPair<QString, bool>> {{"bottom-anchor", false}, {"bottom-anchor", false}}));
    f.clock.advance(750ms);
    QVERIFY(!f.scroll.contentChangeInProgress());
}

void TestScrollController::followingRulesOfTheTranscript()
{
    Fixture f;
    f.scroll.setAutoScroll(false);
    // Growth while streaming scrolls when following is on, and here it is off.
    f.scroll.handleLastMessageGrowth(true);
    QVERIFY(f.handle.requests.isEmpty());

    // Growth outside a stream and a new message both scroll even with following off, which gives
    // the two requests.
    f.scroll.handleLastMessageGrowth(false);
    f.scroll.handleMessageCountChange();
    QCOMPARE(f.handle.requests.size(), 2);

    f.scroll.jumpToBottom();
    QVERIFY(f.scroll.autoScroll());
    QCOMPARE(f.handle.requests.size(), 3);
    QVERIFY(f.handle.requests.last().second);

    // A change in progress silences the same two triggers, so the count stays at 3.
    f.scroll.beginContentChange();
    f.scroll.handleMessageCountChange();
    f.scroll.handleLastMessageGrowth(false);
    QCOMPARE(f.handle.requests.size(), 3);
}

// The view is brought back to the end when it was following and the user is not scrolling; either
// condition missing leaves it where it is.
void TestScrollController::resizedViewportKeepsTheEndWhileFollowing_data()
{
    QTest::addColumn<bool>("following");
    QTest::addColumn<bool>("userScrolling");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("at the end") << true << false << true;
    QTest::newRow("scrolled away") << false << false << false;
    QTest::newRow("while the user scrolls") << true << true << false;
}

// The window shrinks (or the composer grows) by more than the threshold: the list keeps its top,
// which leaves the end below the viewport, and that must not read as the user leaving the end.
void TestScrollController::resizedViewportKeepsTheEndWhileFollowing()
{
    QFETCH(bool, following);
    QFETCH(bool, userScrolling);
    QFETCH(bool, scrolls);

    Fixture f;
    f.scroll.reportViewportHeight(600, false);
    // With a height of 600, an offset of 600 is exactly at the end, while 900 is 300 below it and
    // turns following off.
    f.scroll.reportBottomOffset(following ? 600 : 900, false);
    QCOMPARE(f.scroll.autoScroll(), following);
    if (userScrolling)
        f.scroll.reportUserScrolling(true, false);
    // The first layout may have scrolled already, and the counts below are about the resize.
    f.handle.requests.clear();

    // The end stays at 600 while the viewport shrinks to 400, which leaves it 200 below, more than
    // the threshold of 64.
    f.scroll.reportViewportHeight(400, false);
    QCOMPARE(f.handle.requests.size(), scrolls ? 1 : 0);
    if (!scrolls)
        return;
    QCOMPARE(f.handle.requests.first(), qMakePair(ScrollController::bottomAnchorId(), false));
    QVERIFY(f.scroll.autoScroll());
    // The scroll's own geometry, before the list has moved, is its echo.
    f.scroll.reportBottomOffset(600, false);
    QVERIFY(f.scroll.autoScroll());
}

void TestScrollController::errorBringsItselfIntoView()
{
    Fixture f;
    f.scroll.reportViewportHeight(400, false);
    // 1000 below the viewport, so the user is clearly elsewhere; revealing an error still turns
    // following back on and scrolls with animation.
    f.scroll.reportBottomOffset(1400, false);
    QVERIFY(!f.scroll.autoScroll());

    f.scroll.revealError();
    QCOMPARE(f.handle.requests, (QList<QPair<QString, bool>> {{ScrollController::bottomAnchorId(), true}}));
    QVERIFY(f.scroll.autoScroll());
}

void TestScrollController::settleAfterControllerIsGoneIsSkipped()
{
    SteppedTiming clock;
    {
        ScrollController scroll(clock.timing());
        scroll.endContentChangeSoon(scroll.beginContentChange());
        scroll.followStreamEnd();
    }
    // Makes sure there are jobs left that could reach the destroyed controller. Advancing the
    // clock then runs them, and they must end without touching it or queuing more.
    QVERIFY(clock.pendingJobs() > 0);
    clock.advance(1s);
    QCOMPARE(clock.pendingJobs(), 0);
}

void TestScrollController::userScrollingHoldsGrowthThenRereads()
{
    // The user scrolls up while a reply streams; every report falls inside the echo window of
    // the growth scroll before it, so only the re-read after the hold can notice.
    Fixture f;
    f.scroll.setViewportHeight(500);
    // This scroll opens the echo window that covers the reports below.
    f.scroll.handleLastMessageGrowth(true);
    QCOMPARE(f.handle.requests.size(), 1);
    QSignalSpy holding(&f.scroll, &ScrollController::holdingChanged);

    f.scroll.reportUserScrolling(true, true);
    QVERIFY(f.scroll.holding());
    // Ignored for following, but the position is remembered: 300 below the end is what the re-read
    // finds later.
    f.scroll.reportBottomOffset(500 + 300, true);
    QVERIFY(f.scroll.autoScroll());
    f.scroll.handleLastMessageGrowth(true);
    f.clock.advance(100ms);
    // Letting go does not end the hold at once. It lasts for another animated echo window, and
    // growth in that time still makes no scroll.
    f.scroll.reportUserScrolling(false, true);
    QVERIFY(f.scroll.holding());
    f.scroll.handleLastMessageGrowth(true);
    QCOMPARE(f.handle.requests.size(), 1);

    f.clock.advance(ScrollController::animatedEchoWindow - 1ms);
    QVERIFY(f.scroll.holding());
    QVERIFY(f.scroll.autoScroll());
    // The hold ends exactly at the deadline, and the remembered position of 800 against a height
    // of 500 turns following off.
    f.clock.advance(1ms);
    QVERIFY(!f.scroll.holding());
    QVERIFY(!f.scroll.autoScroll());
    // One signal when the hold began and one when it ended; the release in between sent none.
    QCOMPARE(holding.size(), 2);

    // Following is off now: growth stays put; the jump button brings it back.
    f.scroll.handleLastMessageGrowth(true);
    QCOMPARE(f.handle.requests.size(), 1);
    f.scroll.jumpToBottom();
    f.scroll.handleLastMessageGrowth(true);
    // The jump adds the second request and turns following on, which lets the next growth add the
    // third.
    QCOMPARE(f.handle.requests.size(), 3);
}

void TestScrollController::pressDuringTheHoldsSettleKeepsHolding()
{
    Fixture f;
    f.scroll.setViewportHeight(500);
    f.scroll.reportUserScrolling(true, true);
    f.scroll.reportUserScrolling(false, true);
    // The first release is still settling when the user presses again, so its pending end must not
    // finish the new hold.
    f.clock.advance(200ms);
    f.scroll.reportUserScrolling(true, true);
    // Records the position without judging it, so following stays on until the hold ends and the
    // position is read again.
    f.scroll.setBottomOffset(500 + 300);
    f.clock.advance(1s);
    QVERIFY(f.scroll.holding());
    QVERIFY(f.scroll.autoScroll());
    f.scroll.handleLastMessageGrowth(true);
    QVERIFY(f.handle.requests.isEmpty());

    f.scroll.reportUserScrolling(false, true);
    f.clock.advance(ScrollController::animatedEchoWindow);
    QVERIFY(!f.scroll.holding());
    QVERIFY(!f.scroll.autoScroll());
    // The job left from the first release has to be used up too, not just the one that ended the
    // hold.
    QCOMPARE(f.clock.pendingJobs(), 0);
}

void TestScrollController::holdEndingDuringAContentChangeRereadsAtItsEnd()
{
    // The stream ends while the user's hold settles; the re-read waits for the end of the
    // change and reads the position as it is then, outside a stream.
    Fixture f;
    f.scroll.setViewportHeight(500);
    f.scroll.reportUserScrolling(true, true);
    f.scroll.reportUserScrolling(false, true);
    // Begins a content change while the hold is still settling. Its scroll is made in the next
    // turn in spite of the hold.
    f.scroll.followStreamEnd();
    f.clock.runOneTurn();
    QCOMPARE(f.handle.requests.size(), 1);
    f.scroll.reportBottomOffset(500 + 300, false);

    // The hold's own time is over here, but the content change is not, so the hold stays and
    // nothing is read yet.
    f.clock.advance(ScrollController::animatedEchoWindow);
    QVERIFY(f.scroll.contentChangeInProgress());
    QVERIFY(f.scroll.holding());
    QVERIFY(f.scroll.autoScroll());

    // The end of the change releases the hold and reads the last position, 300 below with no
    // stream running, so following goes off.
    f.clock.advance(ScrollController::settleDelay);
    QVERIFY(!f.scroll.contentChangeInProgress());
    QVERIFY(!f.scroll.holding());
    QVERIFY(!f.scroll.autoScroll());
}

// The handle only records requests and the clock is stepped by hand, so no window or GUI
// application is needed.
QTEST_GUILESS_MAIN(TestScrollController)
#include "tst_scrollcontroller.moc"
