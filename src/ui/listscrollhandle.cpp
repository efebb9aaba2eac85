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
    connect(&m_animation, &QVariantAnimation::finished, this, &ListScrollHandle::positionAtEnd);
}

void ListScrollHandle::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_animation.stop();
    m_view = view;
    if (m_view)
        connect(m_view, SIGNAL(movementStarted()), &m_animation, SLOT(stop()));
    emit viewChanged();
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

void ListScrollHandle::scrollTo(const QString &targetId, bool animated)
{
    if (!m_view || targetId != ScrollController::bottomAnchorId())
        return;
    // Rows inserted or resized since the last layout count towards the end.
    QMetaObject::invokeMethod(m_view, "forceLayout");
    if (!animated) {
        m_animation.stop();
        positionAtEnd();
        return;
    }
    // A running animation already heads for the end as it moves, and lands on it.
    if (m_animation.state() == QAbstractAnimation::Running)
        return;
    m_startY = m_view->property("contentY").toReal();
    m_animation.start();
}

qreal ListScrollHandle::endContentY() const
{
    const qreal originY = m_view->property("originY").toReal();
    const qreal top = originY - m_view->property("topMargin").toReal();
    const qreal end = originY + m_view->property("contentHeight").toReal() + m_view->property("bottomMargin").toReal()
        - m_view->height();
    return qMax(top, end);
}

void ListScrollHandle::positionAtEnd()
{
    if (m_view)
        QMetaObject::invokeMethod(m_view, "positionViewAtEnd");
}

void ListScrollHandle::step(const QVariant &progress)
{
    if (!m_view)
        return;
    const qreal t = progress.toReal();
    m_view->setProperty("contentY", m_startY + (endContentY() - m_startY) * t);
}
