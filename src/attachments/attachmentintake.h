#pragma once

#include "attachmentmedia.h"
#include "attachmentstore.h"
#include "model/attachment.h"

#include <QList>
#include <variant>

// A file chosen, pasted or dropped, read and checked but not yet sent: its bytes are what was
// read once, and its digest is theirs.
struct PendingAttachment
{
    Attachment attachment;
    QByteArray bytes;
    // A PDF's pages; 0 for anything else.
    int pageCount = 0;
};

// Turns files into attachments: images (PNG, JPEG, GIF, WebP) by their first bytes, PDFs, and
// text (UTF-8 without NUL, by content whatever the name says); anything else is refused with a
// message naming its type.
namespace AttachmentIntake {

constexpr qint64 maxTextBytes = 512 * 1024;
constexpr qint64 maxFileBytes = 30 * 1024 * 1024;

std::variant<PendingAttachment, QString> fromFile(const QString &path, const AttachmentMedia &media);
std::variant<PendingAttachment, QString> fromBytes(const QString &name, const QByteArray &bytes,
                                                   const AttachmentMedia &media);
// The media type the bytes are attached as; none for a kind that cannot be attached.
std::optional<QString> mediaTypeOf(const QByteArray &bytes, const QString &name);
// Writes every pending file into the store; the first problem when one could not be written.
std::optional<QString> store(const QList<PendingAttachment> &pending, const AttachmentStore &store);

} // namespace AttachmentIntake
