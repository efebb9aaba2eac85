#pragma once

#include "filechooser.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QWindow;

// The desktop's file dialogs through Qt Quick's FileDialog: each request brings the active window
// to the front and opens one modal dialog window from FileChooserDialog.qml over it; the chosen
// file (or a cancel) is reported exactly once, when the dialog calls complete().
class QuickFileChooser : public FileChooser
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once per process by the program")

public:
    explicit QuickFileChooser(QQmlEngine *engine, QObject *parent = nullptr);

    void chooseSaveFile(const Request &request, Done done) override;
    void chooseOpenFile(const Request &request, Done done) override;

    // Called by the dialog when it closes; an empty url means the user cancelled.
    Q_INVOKABLE void complete(int requestId, const QUrl &file);

private:
    void open(bool save, const Request &request, Done done);

    struct Pending
    {
        Done done;
        QPointer<QObject> dialog;
    };

    QQmlEngine *m_engine;
    int m_nextId = 1;
    QHash<int, Pending> m_pending;
};
