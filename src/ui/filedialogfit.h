#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// What Qt Quick's own file dialog (used where the desktop offers none) leaves undone, applied to
// the one open in `host` once it is open: it fills its window instead of keeping a smaller size
// of its own, and the file highlighted with the arrow keys is the file Open and Save take, as a
// click on it would make it.
class FileDialogFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `opening`: an open dialog, where the highlighted file is the one Open takes even before the
    // list has the focus; a save dialog keeps its proposed name until the user moves in the list.
    Q_INVOKABLE static void apply(QQuickWindow *host, bool opening);

private slots:
    void fill();
    bool attach();
    void takeHighlighted();
    void letGoOfList();

private:
    QPointer<QQuickWindow> m_host;
    QPointer<QObject> m_dialog;
    QPointer<QQuickItem> m_list;
    QMetaObject::Connection m_waiting;
    bool m_opening = false;
};
