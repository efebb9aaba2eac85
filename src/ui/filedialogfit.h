#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// What Qt Quick's own file dialog (used where the desktop offers none) leaves undone, applied to
// the one open in `host` once it is open: it fills its window instead of keeping a smaller size
// of its own.
class FileDialogFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void apply(QQuickWindow *host);

private slots:
    void fill();
    bool attach();

private:
    QPointer<QQuickWindow> m_host;
    QPointer<QObject> m_dialog;
    QMetaObject::Connection m_waiting;
};
