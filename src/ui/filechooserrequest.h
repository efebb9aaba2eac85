#pragma once

#include "export/filechooser.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One request of QuickFileChooser as its dialog (FileChooserDialog.qml) sees it: what to show,
// started() when the dialog is to open, and complete() for the dialog to report back. The first
// complete() answers the request and emits completed(); later ones are ignored.
class FileChooserRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by QuickFileChooser for each dialog")
    Q_PROPERTY(bool saving READ saving CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    // May be empty.
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)
    // The proposed file in the start folder; empty for open dialogs.
    Q_PROPERTY(QUrl proposedFile READ proposedFile CONSTANT)
    // The file name suffix without the dot.
    Q_PROPERTY(QString suffix READ suffix CONSTANT)
    // The name filter, "Label (*.suffix)".
    Q_PROPERTY(QString filterText READ filterText CONSTANT)

public:
    FileChooserRequest(bool saving, const FileChooser::Request &request, const QString &startFolder,
                       FileChooser::Done done, QObject *parent = nullptr);

    bool saving() const { return m_saving; }
    QString heading() const { return m_request.title; }
    QString message() const { return m_request.message; }
    QUrl startFolder() const;
    QUrl proposedFile() const;
    QString suffix() const { return m_request.type.suffix; }
    QString filterText() const;

    // Asks the dialog to open.
    void start();
    // Saving over a file that exists: the dialog asks before replacing it. Empty otherwise.
    Q_INVOKABLE QString replaceQuestion(const QUrl &file) const;
    // The dialog closed; an empty url means the user cancelled.
    Q_INVOKABLE void complete(const QUrl &file);

signals:
    void started();
    void completed();

private:
    bool m_saving;
    FileChooser::Request m_request;
    QString m_startFolder;
    FileChooser::Done m_done;
};
