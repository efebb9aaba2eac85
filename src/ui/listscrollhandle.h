#pragma once

#include "engine/scrollcontroller.h"
#include "engine/scrollhandle.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The transcript's scroll handle, between its ListView and the scroll follower. The view binds
// the list's geometry and interaction state to the properties below; the handle reports them to
// `controller` (geometry reports, the user's scrolling) and becomes its proxy. Scroll requests
// come back out as the signals at the end, which the view answers with the list's own methods.
//
// The bottom anchor is the list's footer, so "scroll the anchor to the bottom edge" is "show the
// end of the list". Animated requests ease out over ScrollController::scrollAnimationDuration
// towards the end as it is on each frame (the reply keeps growing while the animation runs) and
// land exactly on it; a drag or flick by the user stops a running animation. Requests made before
// the list has a height are carried out when it gets one. A ScrollController without a
// handle ignores scroll requests.
class ListScrollHandle : public ScrollHandle, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ScrollController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Whether a reply streams; goes with each report.
    Q_PROPERTY(bool streaming MEMBER m_streaming NOTIFY streamingChanged)
    // Bottom edge of the bottom anchor, from the top of the visible viewport.
    Q_PROPERTY(qreal bottomOffset READ bottomOffset WRITE setBottomOffset NOTIFY bottomOffsetChanged)
    // The list's visible height.
    Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)
    // The list's flickable geometry, from which the end is computed.
    Q_PROPERTY(qreal contentY MEMBER m_contentY NOTIFY geometryChanged)
    Q_PROPERTY(qreal originY MEMBER m_originY NOTIFY geometryChanged)
    Q_PROPERTY(qreal contentHeight MEMBER m_contentHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal topMargin MEMBER m_topMargin NOTIFY geometryChanged)
    Q_PROPERTY(qreal bottomMargin MEMBER m_bottomMargin NOTIFY geometryChanged)
    // The list moves by the user's drag, flick or wheel.
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    // The user holds the list's scroll bar.
    Q_PROPERTY(bool scrollBarPressed READ scrollBarPressed WRITE setScrollBarPressed NOTIFY scrollBarPressedChanged)

public:
    explicit ListScrollHandle(QObject *parent = nullptr);

    ScrollController *controller() const { return m_controller; }
    void setController(ScrollController *controller);
    qreal bottomOffset() const { return m_bottomOffset; }
    void setBottomOffset(qreal offset);
    qreal viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(qreal height);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    bool scrollBarPressed() const { return m_scrollBarPressed; }
    void setScrollBarPressed(bool pressed);

    // Only the bottom anchor is a target; other identifiers are ignored.
    void scrollTo(const QString &targetId, bool animated) override;

    void classBegin() override { }
    void componentComplete() override;

signals:
    void controllerChanged();
    void streamingChanged();
    void bottomOffsetChanged();
    void viewportHeightChanged();
    void geometryChanged();
    void movingChanged();
    void scrollBarPressedChanged();

    // Lay out rows inserted or resized since the last layout, now (ListView.forceLayout()).
    void layoutRequested();
    // Show the end of the list (ListView.positionViewAtEnd()).
    void positionAtEndRequested();
    // Set the list's contentY: one frame of an animated scroll.
    void contentYRequested(qreal contentY);

private:
    // contentY that shows the end of the list (footer and bottom margin included).
    qreal endContentY() const;
    void step(const QVariant &progress);
    void reportUserScrolling(bool wasScrolling);

    QPointer<ScrollController> m_controller;
    bool m_streaming = false;
    qreal m_bottomOffset = 0;
    qreal m_viewportHeight = 0;
    qreal m_contentY = 0;
    qreal m_originY = 0;
    qreal m_contentHeight = 0;
    qreal m_topMargin = 0;
    qreal m_bottomMargin = 0;
    bool m_moving = false;
    bool m_scrollBarPressed = false;
    // A request made before the list had a height (whether animated); carried out when it gets one.
    std::optional<bool> m_pendingRequest;
    QVariantAnimation m_animation;
    qreal m_startY = 0;
};
