#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The image on the desktop's clipboard, for pasting into the composer as an attachment.
class ClipboardImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The clipboard's image encoded as PNG; empty when it holds none, or text as well.
    Q_INVOKABLE QByteArray png() const;
};
