/*
 * Moves between holding and following. A scroll starts the hold, its end starts the settle timer,
 * and the timeout either decides at once or waits for the controller's content change to finish.
 */
#include "transcriptfollow.h"

TranscriptFollow::TranscriptFollow(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(ScrollController::animatedEchoWindow);
    connect(&m_settle, &QTimer::timeout, this, &TranscriptFollow::settled);
}

void TranscriptFollow::setController(ScrollController *controller)
{
    if (m_controller == controller)
        return;
    // Otherwise the old controller's signals could still trigger a decision.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &ScrollController::contentChangeInProgressChanged, this,
                &TranscriptFollow::contentChangeEnded);
    emit controllerChanged();
}

void TranscriptFollow::setStreaming(bool streaming)
{
    if (m_streaming == streaming)
        return;
    m_streaming = streaming;
    emit streamingChanged();
}

void TranscriptFollow::setUserScrolling(bool scrolling)
{
    if (m_userScrolling == scrolling)
        return;
    // Sampled before the state changes. The end of a scroll starts the timer, so holding stays
    // true and its signal waits for decide().
    const bool wasHolding = holding();
    m_userScrolling = scrolling;
    // A new scroll cancels a decision still waiting from the previous one.
    m_awaitingChangeEnd = false;
    if (scrolling)
        m_settle.stop();
    else
        m_settle.start();
    emit userScrollingChanged();
    if (wasHolding != holding())
        emit holdingChanged();
}

void TranscriptFollow::messageCountChanged()
{
    if (m_controller)
        m_controller->handleMessageCountChange();
}

void TranscriptFollow::lastMessageGrew()
{
    if (m_controller && !holding())
        m_controller->handleLastMessageGrowth(m_streaming);
}

void TranscriptFollow::settled()
{
    if (m_controller && m_controller->contentChangeInProgress()) {
        // The timer has already run out, so this flag alone keeps holding true.
        m_awaitingChangeEnd = true;
        return;
    }
    decide();
}

void TranscriptFollow::contentChangeEnded()
{
    if (!m_awaitingChangeEnd || !m_controller || m_controller->contentChangeInProgress())
        return;
    m_awaitingChangeEnd = false;
    decide();
}

void TranscriptFollow::decide()
{
    // Timer and flag are both clear here, so holding has just become false.
    emit holdingChanged();
    // The geometry the user left may have been reported inside an echo window: decide now.
    if (m_controller)
        m_controller->scrollDidChange(m_streaming);
}
