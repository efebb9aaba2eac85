#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Tells assistive technology that an item now says something to be read out at once (its
// accessible name): a screen reader announces it without the focus moving there.
class AccessibleAlert : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void post(QQuickItem *item);
};
