#pragma once

#include "scrollhandle.h"

// A scroll handle for declarative views: each request comes out as scrollRequested(), which the
// transcript handles by positioning its list (animated: ease-out over
// ScrollController::scrollAnimationDuration).
class ScrollProxy : public ScrollHandle
{
    Q_OBJECT
public:
    using ScrollHandle::ScrollHandle;

    void scrollTo(const QString &targetId, bool animated) override;

signals:
    void scrollRequested(const QString &targetId, bool animated);
};
