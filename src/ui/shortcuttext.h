#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A shortcut as a menu shows it, in this platform's notation ("Ctrl+N").
class ShortcutText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A StandardKey value or a sequence written as text; empty for none.
    Q_INVOKABLE static QString of(const QVariant &shortcut);
};
