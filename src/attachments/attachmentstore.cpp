/*
 * Keeps byte blobs as files named by their own SHA-256 hex digest in one folder. A caller's string
 * is checked to be a digest before a path is built from it, so nothing else is ever joined to the
 * folder. read() hashes what it loads, put() relies on that to tell whether a good copy is already
 * in place, and sweep() deletes what is neither referenced nor recent.
 */
#include "attachmentstore.h"

#include "model/atomicwrite.h"
#include "model/attachment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

AttachmentStore::AttachmentStore(QString folder)
    : m_folder(std::move(folder))
{ }

AttachmentStore AttachmentStore::besideHistory(const QString &historyPath)
{
    return AttachmentStore(QFileInfo(historyPath).absoluteDir().filePath(QStringLiteral("attachments")));
}

QString AttachmentStore::digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString AttachmentStore::pathOf(const QString &digest) const
{
    return m_folder + u'/' + digest;
}

std::optional<QString> AttachmentStore::put(const QString &digest, const QByteArray &bytes) const
{
    if (!Attachment::isDigest(digest))
        return QStringLiteral("\"%1\" is not a digest").arg(digest);
    // A damaged file counts as absent because read() compares the hash, so putting the same bytes
    // again replaces it.
    if (read(digest))
        return std::nullopt;
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("cannot make the folder %1").arg(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return AtomicWrite::write(pathOf(digest), bytes, AtomicWrite::Access::ownerOnly);
}

std::optional<QByteArray> AttachmentStore::read(const QString &digest) const
{
    if (!Attachment::isDigest(digest))
        return std::nullopt;
    QFile file(pathOf(digest));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (digestOf(bytes) != digest)
        return std::nullopt;
    return bytes;
}

bool AttachmentStore::contains(const QString &digest) const
{
    // Unlike read() this does not open or hash the file, so true does not promise that read() will
    // return bytes.
    return Attachment::isDigest(digest) && QFileInfo(pathOf(digest)).isFile();
}

QStringList AttachmentStore::sweep(const QSet<QString> &referenced, const QDateTime &writtenBefore) const
{
    QStringList removed;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // Only our own digest-named files: a temporary file of a write under way is left alone.
        if (!Attachment::isDigest(name) || referenced.contains(name)
            || QFileInfo(pathOf(name)).lastModified() >= writtenBefore)
            continue;
        // A file that cannot be removed is just missing from the result; the loop goes on with the
        // others.
        if (QFile::remove(pathOf(name)))
            removed.append(name);
    }
    return removed;
}
