#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The clipboard as the views see it: plain text in, nothing else. Backed by SystemClipboard.
class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void putText(const QString &text);
};
