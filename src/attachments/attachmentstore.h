#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

// The attachment folder beside conversations.json: one owner-only file per SHA-256 digest, named
// by the digest. The same bytes attached twice are one file. A file is written whole (through a
// temporary file) before the message that refers to it is saved.
class AttachmentStore
{
public:
    explicit AttachmentStore(QString folder);
    // The folder beside the given history file.
    static AttachmentStore besideHistory(const QString &historyPath);

    QString folder() const { return m_folder; }
    static QString digestOf(const QByteArray &bytes);

    // Stores the bytes under digest (which must be their digest); none when in place, otherwise
    // what failed.
    std::optional<QString> put(const QString &digest, const QByteArray &bytes) const;
    // The bytes of a digest; none when the file is missing, unreadable or no longer matches.
    std::optional<QByteArray> read(const QString &digest) const;
    bool contains(const QString &digest) const;
    // Removes every stored file whose digest is not in `referenced` and that was last written
    // before `writtenBefore` (a file another program stored for a message it has not saved yet
    // is younger); returns the removed digests.
    QStringList sweep(const QSet<QString> &referenced, const QDateTime &writtenBefore) const;

private:
    QString pathOf(const QString &digest) const;

    QString m_folder;
};
