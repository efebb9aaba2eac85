#pragma once

#include <QObject>
#include <QString>

// What the scroll follower asks of a transcript view: bring the item with the given identifier
// to the viewport's bottom edge, at once or with a short ease-out animation. The transcript's
// view implements it.
class ScrollHandle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void scrollTo(const QString &targetId, bool animated) = 0;
};
