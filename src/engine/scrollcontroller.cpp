#include "scrollcontroller.h"

using namespace std::chrono_literals;

ScrollController::ScrollController(QObject *parent)
    : ScrollController(MainLoopTiming::system(), parent)
{ }

ScrollController::ScrollController(MainLoopTiming timing, QObject *parent)
    : QObject(parent)
    , m_timing(std::move(timing))
{ }

void ScrollController::setAutoScroll(bool on)
{
    if (m_autoScroll == on)
        return;
    m_autoScroll = on;
    emit autoScrollChanged();
}

void ScrollController::setBottomOffset(double offset)
{
    if (m_bottomOffset == offset)
        return;
    m_bottomOffset = offset;
    emit bottomOffsetChanged();
}

void ScrollController::setViewportHeight(double height)
{
    if (m_viewportHeight == height)
        return;
    m_viewportHeight = height;
    emit viewportHeightChanged();
}

void ScrollController::setProxy(ScrollHandle *proxy)
{
    if (m_proxy == proxy)
        return;
    m_proxy = proxy;
    emit proxyChanged();
}

qint64 ScrollController::beginContentChange()
{
    // A settle already scheduled for the previous change must not close this one.
    if (m_contentChangeDebounce)
        m_contentChangeDebounce->cancelled = true;
    ++m_scrollSwapToken;
    emit scrollSwapTokenChanged();
    m_beginToken = m_scrollSwapToken;
    setAutoScroll(true);
    // Never scheduled: its presence alone marks the change as in progress.
    setContentChangeDebounce(std::make_shared<WorkItem>());
    return m_scrollSwapToken;
}

void ScrollController::endContentChangeSoon(qint64 token)
{
    // Calling again restarts the delay: an end at 0 ms followed by another at 500 ms settles at
    // 1250 ms, not at 750.
    if (m_contentChangeDebounce)
        m_contentChangeDebounce->cancelled = true;
    auto item = std::make_shared<WorkItem>();
    setContentChangeDebounce(item);
    m_timing.runLater(settleDelay, [self = QPointer(this), item, token] {
        if (!self || item->cancelled || self->m_beginToken != token)
            return;
        // Tokens start at 1, so 0 means no open change. It is reset first because clearing the
        // mark emits signals and may run the re-read after a hold.
        self->m_beginToken = 0;
        self->setContentChangeDebounce(nullptr);
        // Growth during the change was not followed; catch up before its late geometry reports
        // (a busy machine lays out late) can read as the user having left the end.
        if (self->m_streaming && self->m_autoScroll && !self->holding())
            self->scrollToBottom(false);
    });
}

void ScrollController::scrollDidChange(bool streaming)
{
    m_streaming = streaming;
    if (m_contentChangeDebounce)
        return;
    // Both limits must have passed. After an immediate scroll at 1000 ms, reports count from 1150
    // ms, or later if the view still owes frames.
    if (m_timing.now() < m_programmaticScrollUntil || m_echoFramesLeft > 0)
        return;

    bool nearBottom = true;
    if (m_viewportHeight <= 0) {
        // Not laid out yet: nothing to learn during a stream.
        if (streaming)
            return;
    } else {
        // With a viewport of 800, a bottom at 860 is 60 below the edge and counts as near; at 870
        // it is 70 below and does not. Content shorter than the viewport gives a negative
        // distance, which is near.
        nearBottom = m_bottomOffset - m_viewportHeight <= nearBottomThreshold;
    }

    if (streaming) {
        // Only the user leaving the bottom changes anything mid-stream; coming back does not
        // resume following (the jump button or the stream's end does).
        if (!nearBottom)
            setAutoScroll(false);
        return;
    }
    setAutoScroll(nearBottom);
}

void ScrollController::scrollToBottom(bool animated)
{
    if (!m_proxy)
        return;
    const auto deadline = m_timing.now() + (animated ? animatedEchoWindow : immediateEchoWindow);
    // The window only ever grows: an animated scroll at 0 ms lasts to 350, and an immediate one at
    // 100 ms, ending at 250, must not cut it short.
    if (deadline > m_programmaticScrollUntil)
        m_programmaticScrollUntil = deadline;
    if (m_countsFrames)
        m_echoFramesLeft = echoFrames;
    // The echo limits are set before this call because the view may report new geometry from
    // inside it.
    m_proxy->scrollTo(bottomAnchorId(), animated);
}

void ScrollController::frameDrawn()
{
    m_countsFrames = true;
    if (m_echoFramesLeft > 0)
        --m_echoFramesLeft;
}

void ScrollController::reportBottomOffset(double offset, bool streaming)
{
    setBottomOffset(offset);
    scrollDidChange(streaming);
}

void ScrollController::reportViewportHeight(double height, bool streaming)
{
    // A viewport that showed the end keeps showing it when it changes size (the window shrinks,
    // the composer grows): the list keeps its top in place, which would leave the end below.
    const bool keepEnd = m_autoScroll && m_viewportHeight > 0 && height > 0 && height != m_viewportHeight && !holding()
        && !contentChangeInProgress();
    setViewportHeight(height);
    if (keepEnd)
        scrollToBottom(false);
    scrollDidChange(streaming);
}

void ScrollController::revealError()
{
    setAutoScroll(true);
    scrollToBottom(true);
}

// Scrolls even when autoScroll is off or the user holds following, and leaves both as they are.
void ScrollController::handleMessageCountChange()
{
    if (!contentChangeInProgress())
        scrollToBottom(true);
}

void ScrollController::handleLastMessageGrowth(bool streaming)
{
    m_streaming = streaming;
    if (contentChangeInProgress() || holding())
        return;
    // Outside a stream, growth scrolls whatever autoScroll says.
    if (streaming && !m_autoScroll)
        return;
    scrollToBottom(true);
}

void ScrollController::reportUserScrolling(bool scrolling, bool streaming)
{
    m_streaming = streaming;
    if (m_userScrolling == scrolling)
        return;
    const bool wasHolding = holding();
    m_userScrolling = scrolling;
    m_holdAwaitsChangeEnd = false;
    // A press cancels a pending settle; each release starts a new one.
    const quint64 serial = ++m_holdSerial;
    // A release swaps one holding reason for another, so holding stays true and holdingChanged
    // waits for the settle.
    m_holdSettling = !scrolling;
    if (!scrolling) {
        // Waiting for the longest echo window lets the time limit of a scroll started before the
        // release run out before the position is read again.
        m_timing.runLater(animatedEchoWindow, [self = QPointer(this), serial] {
            if (self && self->m_holdSerial == serial)
                self->holdSettled();
        });
    }
    emit userScrollingChanged();
    if (wasHolding != holding())
        emit holdingChanged();
}

// If a change is open, the hold passes to m_holdAwaitsChangeEnd, and setContentChangeDebounce()
// finishes it when the change ends.
void ScrollController::holdSettled()
{
    m_holdSettling = false;
    if (contentChangeInProgress()) {
        m_holdAwaitsChangeEnd = true;
        return;
    }
    rereadAfterHold();
}

void ScrollController::rereadAfterHold()
{
    emit holdingChanged();
    // The position the user left may have been reported inside an echo window: decide now.
    scrollDidChange(m_streaming);
}

void ScrollController::jumpToBottom()
{
    // Following goes on first, so later growth in a stream keeps scrolling.
    setAutoScroll(true);
    scrollToBottom(true);
}

void ScrollController::followStreamEnd()
{
    const qint64 token = beginContentChange();
    setAutoScroll(true);
    runOnNextTurn([token](ScrollController *self) {
        if (!self->isCurrent(token))
            return;
        self->scrollToBottom(true);
        self->endContentChangeSoon(token);
    });
}

void ScrollController::followConversationSwitch(qint64 token)
{
    runOnNextTurn([token](ScrollController *self) {
        if (!self->isCurrent(token))
            return;
        self->scrollToBottom(false);
        // The settle starts only after the second scroll; if a newer change begins between the
        // two, ending is left to that change.
        self->runOnNextTurn([token](ScrollController *self) {
            if (!self->isCurrent(token))
                return;
            self->scrollToBottom(false);
            self->endContentChangeSoon(token);
        });
    });
}

void ScrollController::setContentChangeDebounce(std::shared_ptr<WorkItem> item)
{
    const bool wasInProgress = contentChangeInProgress();
    m_contentChangeDebounce = std::move(item);
    // Replacing one mark with another keeps the change open, so only the first mark and the final
    // clearing are announced.
    if (wasInProgress == contentChangeInProgress())
        return;
    emit contentChangeInProgressChanged();
    if (!contentChangeInProgress() && m_holdAwaitsChangeEnd) {
        m_holdAwaitsChangeEnd = false;
        rereadAfterHold();
    }
}

void ScrollController::runOnNextTurn(std::function<void(ScrollController *)> step)
{
    // The step receives the controller as an argument, so it runs only if the controller still
    // exists when the turn comes.
    m_timing.runLater(0ms, [self = QPointer(this), step = std::move(step)] {
        if (self)
            step(self);
    });
}
