#pragma once

#include "mainlooptiming.h"
#include "scrollhandle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

// Decides when the transcript follows the end of the conversation, and performs the scrolls.
//
// autoScroll (follow the bottom) turns off when a geometry report during a stream finds the end
// of the transcript more than nearBottomThreshold points below the visible bottom edge, and
// tracks "near the bottom" outside a stream. Reports inside the echo window of the controller's
// own scrolls are ignored, and so are all reports while a content change is in progress or
// settling (beginContentChange() .. settleDelay after endContentChangeSoon()).
//
// The view writes bottomOffset (bottom edge of the bottom anchor, from the top of the viewport)
// and viewportHeight, then calls scrollDidChange(); it sets proxy once it is shown. Without a
// proxy scroll requests are ignored. The follow*/handle* helpers are the call patterns of the
// main window and the transcript, so views only forward events. Main thread only.
//
// The user's own scrolling holds growth-following: a reply grows every flush interval, well
// inside the echo window, so if each growth scrolled, the user's scroll would always fall in an
// echo window and be undone by the next growth. So while the view reports the user scrolling
// (drag, flick, wheel, scroll bar) and for one animated echo window after, growth does not
// scroll (`holding`); then the position the user left is read once more with scrollDidChange().
// A content change in progress at that moment would ignore it, so the re-read waits for its end.
//
// A view that reports its frames (frameDrawn()) also has every echo last until it has drawn
// echoFrames frames after the scroll: on a busy machine one frame can take longer than the echo
// window, and the growth that a scroll followed would otherwise read as the user leaving the end.
// At normal frame rates the time windows are the longer ones.
class ScrollController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY autoScrollChanged)
    Q_PROPERTY(double bottomOffset READ bottomOffset WRITE setBottomOffset NOTIFY bottomOffsetChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)
    Q_PROPERTY(ScrollHandle *proxy READ proxy WRITE setProxy NOTIFY proxyChanged)
    Q_PROPERTY(bool contentChangeInProgress READ contentChangeInProgress NOTIFY contentChangeInProgressChanged)
    Q_PROPERTY(qint64 scrollSwapToken READ scrollSwapToken NOTIFY scrollSwapTokenChanged)
    Q_PROPERTY(QString bottomAnchorId READ bottomAnchorId CONSTANT)
    // The user drags, flicks, wheels or holds the scroll bar, as the view last reported.
    Q_PROPERTY(bool userScrolling READ userScrolling NOTIFY userScrollingChanged)
    // Growth of the last message does not scroll (see above).
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

public:
    static constexpr double nearBottomThreshold = 64;
    static constexpr std::chrono::milliseconds settleDelay {750};
    static constexpr std::chrono::milliseconds animatedEchoWindow {350};
    static constexpr std::chrono::milliseconds immediateEchoWindow {150};
    static constexpr std::chrono::milliseconds scrollAnimationDuration {150};
    static constexpr int echoFrames = 2;
    static QString bottomAnchorId() { return QStringLiteral("bottom-anchor"); }

    explicit ScrollController(QObject *parent = nullptr);
    explicit ScrollController(MainLoopTiming timing, QObject *parent = nullptr);

    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    double bottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(double offset);
    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    ScrollHandle *proxy() const { return m_proxy; }
    void setProxy(ScrollHandle *proxy);
    bool contentChangeInProgress() const { return m_contentChangeDebounce != nullptr; }
    qint64 scrollSwapToken() const { return m_scrollSwapToken; }
    qint64 beginToken() const { return m_beginToken; }
    bool userScrolling() const { return m_userScrolling; }
    bool holding() const { return m_userScrolling || m_holdSettling || m_holdAwaitsChangeEnd; }

    // Marks a bulk content change as in progress and turns following on; returns its token.
    Q_INVOKABLE qint64 beginContentChange();
    // Ends the change `token` settleDelay from now, unless a newer change began meanwhile; while
    // a reply streams and the view follows, it then scrolls to the end the reply has reached.
    Q_INVOKABLE void endContentChangeSoon(qint64 token);
    // Call after each change of bottomOffset or viewportHeight.
    Q_INVOKABLE void scrollDidChange(bool streaming);
    Q_INVOKABLE void scrollToBottom(bool animated);

    // Geometry report: set the field, then scrollDidChange(). A new viewport height while
    // following first shows the end again.
    Q_INVOKABLE void reportBottomOffset(double offset, bool streaming);
    Q_INVOKABLE void reportViewportHeight(double height, bool streaming);
    // The number of messages changed: a new message always brings the bottom into view.
    Q_INVOKABLE void handleMessageCountChange();
    // The last message grew: follow it, unless the user left the bottom during the stream or
    // the user's scrolling holds following.
    Q_INVOKABLE void handleLastMessageGrowth(bool streaming);
    // The user started or stopped scrolling the transcript.
    Q_INVOKABLE void reportUserScrolling(bool scrolling, bool streaming);
    // The view drew a frame.
    Q_INVOKABLE void frameDrawn();
    // The jump button.
    Q_INVOKABLE void jumpToBottom();
    // An error row appeared above the bottom anchor: bring it into view, wherever the user was.
    Q_INVOKABLE void revealError();
    // A turn ended or was stopped: scroll to the end on the next loop turn, then settle.
    Q_INVOKABLE void followStreamEnd();
    // After `token = beginContentChange()` and the activation of another conversation: two
    // immediate scrolls on the next two loop turns, then settle; each step stops once a newer
    // change has begun.
    Q_INVOKABLE void followConversationSwitch(qint64 token);

signals:
    void autoScrollChanged();
    void bottomOffsetChanged();
    void viewportHeightChanged();
    void proxyChanged();
    void contentChangeInProgressChanged();
    void scrollSwapTokenChanged();
    void userScrollingChanged();
    void holdingChanged();

private:
    // A cancellable "content change" mark; the scheduled settle holds it to see a cancel.
    struct WorkItem
    {
        bool cancelled = false;
    };

    bool isCurrent(qint64 token) const { return m_scrollSwapToken == token; }
    void setContentChangeDebounce(std::shared_ptr<WorkItem> item);
    void runOnNextTurn(std::function<void(ScrollController *)> step);
    void holdSettled();
    void rereadAfterHold();

    MainLoopTiming m_timing;
    bool m_autoScroll = true;
    double m_bottomOffset = 0;
    double m_viewportHeight = 0;
    QPointer<ScrollHandle> m_proxy;
    std::shared_ptr<WorkItem> m_contentChangeDebounce;
    MainLoopTiming::TimePoint m_programmaticScrollUntil = MainLoopTiming::TimePoint::min();
    // Frames the view must still draw before a geometry report is more than an echo; counted
    // only once the view reports frames.
    bool m_countsFrames = false;
    int m_echoFramesLeft = 0;
    qint64 m_beginToken = 0;
    qint64 m_scrollSwapToken = 0;
    // Whether a reply streams, as the latest call that said so told; the re-read after a hold
    // uses it.
    bool m_streaming = false;
    bool m_userScrolling = false;
    bool m_holdSettling = false;
    bool m_holdAwaitsChangeEnd = false;
    // Identifies the latest press or release; a pending settle of an older one is stale.
    quint64 m_holdSerial = 0;
};
