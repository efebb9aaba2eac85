#include "listscrollhandle.h"

#include <QEasingCurve>
#include <QtMath>

ListScrollHandle::ListScrollHandle(QObject *parent)
    : ScrollHandle(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(int(ScrollController::scrollAnimationDuration.count()));
    m_animation.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &ListScrollHandle::step);
    // The end may have moved since the last frame: land on it exactly.
    connect(&m_animation, &QVariantAnimation::finished, this, &ListScrollHandle::positionAtEndRequested);
}

void ListScrollHandle::setController(ScrollController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller && m_controller->proxy() == this)
        m_controller->setProxy(nullptr);
    m_controller = controller;
    if (m_controller)
        m_controller->setProxy(this);
    emit controllerChanged();
}

void ListScrollHandle::setBottomOffset(qreal offset)
{
    if (m_bottomOffset == offset)
        return;
    m_bottomOffset = offset;
    emit bottomOffsetChanged();
    if (m_controller)
        m_controller->reportBottomOffset(offset, m_streaming);
}

void ListScrollHandle::setViewportHeight(qreal height)
{
    if (m_viewportHeight == height)
        return;
    m_viewportHeight = height;
    emit viewportHeightChanged();
    // The first layout: carry out what was asked before it, before the follower sees the
    // geometry.
    if (height > 0 && m_pendingRequest) {
        const bool animated = *m_pendingRequest;
        m_pendingRequest.reset();
        scrollTo(ScrollController::bottomAnchorId(), animated);
    }
    if (m_controller)
        m_controller->reportViewportHeight(height, m_streaming);
}

void ListScrollHandle::setMoving(bool moving)
{
    if (m_moving == moving)
        return;
    const bool wasScrolling = m_moving || m_scrollBarPressed;
    m_moving = moving;
    if (moving)
        m_animation.stop();
    emit movingChanged();
    reportUserScrolling(wasScrolling);
}

void ListScrollHandle::setScrollBarPressed(bool pressed)
{
    if (m_scrollBarPressed == pressed)
        return;
    const bool wasScrolling = m_moving || m_scrollBarPressed;
    m_scrollBarPressed = pressed;
    emit scrollBarPressedChanged();
    reportUserScrolling(wasScrolling);
}

void ListScrollHandle::reportUserScrolling(bool wasScrolling)
{
    const bool scrolling = m_moving || m_scrollBarPressed;
    if (m_controller && scrolling != wasScrolling)
        m_controller->reportUserScrolling(scrolling, m_streaming);
}

void ListScrollHandle::componentComplete()
{
    // The first layout may have given the list its height before the controller was bound.
    if (m_controller)
        m_controller->reportViewportHeight(m_viewportHeight, m_streaming);
}

void ListScrollHandle::scrollTo(const QString &targetId, bool animated)
{
    if (targetId != ScrollController::bottomAnchorId())
        return;
    // Before the list is laid out its end is not known yet, and an animation would land on the
    // wrong place when the layout comes late (a loaded machine).
    if (m_viewportHeight <= 0) {
        m_animation.stop();
        m_pendingRequest = m_pendingRequest.value_or(false) || animated;
        return;
    }
    // Rows inserted or resized since the last layout count towards the end; the geometry
    // bindings follow the layout at once.
    emit layoutRequested();
    if (!animated) {
        m_animation.stop();
        emit positionAtEndRequested();
        return;
    }
    // A running animation already heads for the end as it moves, and lands on it.
    if (m_animation.state() == QAbstractAnimation::Running)
        return;
    m_startY = m_contentY;
    m_animation.start();
}

qreal ListScrollHandle::endContentY() const
{
    const qreal top = m_originY - m_topMargin;
    const qreal end = m_originY + m_contentHeight + m_bottomMargin - m_viewportHeight;
    return qMax(top, end);
}

void ListScrollHandle::step(const QVariant &progress)
{
    const qreal t = progress.toReal();
    emit contentYRequested(m_startY + (endContentY() - m_startY) * t);
}
