#pragma once

#include "engine/scrollhandle.h"

#include <QList>
#include <QPair>

// Stands in for the transcript view: remembers each scroll request in order.
class RecordingScrollHandle : public ScrollHandle
{
    Q_OBJECT
public:
    using ScrollHandle::ScrollHandle;

    void scrollTo(const QString &targetId, bool animated) override { requests.append({targetId, animated}); }

    QList<QPair<QString, bool>> requests;
};
