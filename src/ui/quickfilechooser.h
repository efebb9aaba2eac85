#pragma once

#include "export/filechooser.h"

class QQmlEngine;

// The desktop's file dialogs through Qt Quick's FileDialog: each request brings the active window
// to the front and opens one modal dialog window from FileChooserDialog.qml over it, handing it a
// FileChooserRequest; the chosen file (or a cancel) is reported exactly once, when the dialog
// completes the request, and the dialog goes with its request afterwards.
class QuickFileChooser : public FileChooser
{
    Q_OBJECT

public:
    explicit QuickFileChooser(QQmlEngine *engine, QObject *parent = nullptr);

    void chooseSaveFile(const Request &request, Done done) override;
    void chooseOpenFile(const Request &request, Done done) override;

private:
    void open(bool save, const Request &request, Done done);

    QQmlEngine *m_engine;
};
