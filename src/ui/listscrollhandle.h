#pragma once

#include "engine/scrollcontroller.h"
#include "engine/scrollhandle.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The transcript's scroll handle, implemented on its ListView: the bottom anchor is the list's
// footer, so "scroll the anchor to the bottom edge" is "show the end of the list". Animated
// requests ease out over ScrollController::scrollAnimationDuration towards the end as it is on
// each frame (the reply keeps growing while the animation runs) and land exactly on it; a drag or
// flick by the user stops a running animation. Setting `controller` makes this the controller's
// proxy; a ScrollController without one ignores scroll requests.
class ListScrollHandle : public ScrollHandle
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(ScrollController *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit ListScrollHandle(QObject *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    ScrollController *controller() const { return m_controller; }
    void setController(ScrollController *controller);

    // Only the bottom anchor is a target; other identifiers are ignored.
    void scrollTo(const QString &targetId, bool animated) override;

signals:
    void viewChanged();
    void controllerChanged();

private:
    // contentY that shows the end of the list (footer and bottom margin included).
    qreal endContentY() const;
    void positionAtEnd();
    void step(const QVariant &progress);

    QPointer<QQuickItem> m_view;
    QPointer<ScrollController> m_controller;
    QVariantAnimation m_animation;
    qreal m_startY = 0;
};
