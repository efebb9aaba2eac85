#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Opens a link the user clicked in a message. Message text comes from a provider, so only web
// and mail links are handed to the desktop; anything else (file:, custom schemes) is ignored.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static bool isOpenable(const QString &link);
    // False when the link was not opened.
    Q_INVOKABLE static bool open(const QString &link);
};
