/*
 * Carries one file dialog request from C++ to its dialog and the answer back. start() signals the
 * dialog to open, the dialog reads the properties, and complete() turns its url into a local path,
 * or nullopt, for the callback. Holding a callback is what marks the request as unanswered.
 */
#include "filechooserrequest.h"

#include <QFileInfo>
#include <utility>

FileChooserRequest::FileChooserRequest(bool saving, const FileChooser::Request &request, const QString &startFolder,
                                       FileChooser::Done done, QObject *parent)
    : QObject(parent)
    , m_saving(saving)
    , m_request(request)
    , m_startFolder(startFolder)
    , m_done(std::move(done))
{ }

QUrl FileChooserRequest::startFolder() const
{
    return QUrl::fromLocalFile(m_startFolder);
}

QUrl FileChooserRequest::proposedFile() const
{
    return m_saving ? QUrl::fromLocalFile(m_startFolder + QLatin1Char('/') + m_request.proposedName) : QUrl();
}

QString FileChooserRequest::filterText() const
{
    //: A file dialog's type filter: the type's name and its file pattern.
    return tr("%1 (*.%2)").arg(m_request.type.label, m_request.type.suffix);
}

QString FileChooserRequest::replaceQuestion(const QUrl &file) const
{
    if (!m_saving || !file.isLocalFile())
        return {};
    const QFileInfo info(file.toLocalFile());
    if (!info.exists())
        return {};
    return tr("“%1” already exists. Do you want to replace it?").arg(info.fileName());
}

void FileChooserRequest::start()
{
    emit started();
}

void FileChooserRequest::complete(const QUrl &file)
{
    if (!m_done)
        return;
    // Taken first, so that a report arriving while this one is answered is ignored.
    const FileChooser::Done done = std::exchange(m_done, nullptr);
    // Only the local callback and the argument are used from here on, so the answer does not
    // depend on the members any more.
    emit completed();
    // A url that is not a local file is answered like a cancel.
    if (file.isEmpty() || !file.isLocalFile())
        done(std::nullopt);
    else
        done(file.toLocalFile());
}
