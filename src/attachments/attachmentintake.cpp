/*
 * Turns a path or a block of bytes into a pending attachment, or into a translated message saying
 * why it was refused. A path is read once and then takes the same route as bytes: the size limit
 * first, then a type found from the content, then the checks of that type. Nothing is written on
 * the way. The store step is a separate call, which files the accepted bytes under the digest
 * taken here.
 */
#include "attachmentintake.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentIntake", text);
}

std::optional<QString> imageTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    // A RIFF file has its four-byte length between the two tags, so the second tag starts at
    // offset 8 and 12 bytes are the least that can match.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    return std::nullopt;
}

bool isUtf8Text(const QByteArray &bytes)
{
    // NUL is valid UTF-8, so the decoder alone would let such binary data through.
    if (bytes.contains('\0'))
        return false;
    // Stateless makes a character cut off at the end an error; otherwise the decoder would hold
    // its bytes back for a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: building the QString does the work, so hasError() can be asked only after
    // it.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The name only picks among text types, by its last suffix in lower case: “a.b.MD” gives “md”. An
// unknown or absent suffix is plain text.
QString textTypeOf(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"md" || suffix == u"markdown")
        return QStringLiteral("text/markdown");
    if (suffix == u"csv")
        return QStringLiteral("text/csv");
    if (suffix == u"json")
        return QStringLiteral("application/json");
    return QStringLiteral("text/plain");
}

} // namespace

namespace AttachmentIntake {

std::optional<QString> mediaTypeOf(const QByteArray &bytes, const QString &name)
{
    // Signatures come before the text test, because a file that opens with “GIF89a” or “%PDF-” may
    // also be valid UTF-8. Empty input matches no signature and passes as text.
    if (const auto image = imageTypeOf(bytes))
        return image;
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("application/pdf");
    if (isUtf8Text(bytes))
        return textTypeOf(name);
    return std::nullopt;
}

std::variant<PendingAttachment, QString> fromBytes(const QString &name, const QByteArray &bytes,
                                                   const AttachmentMedia &media)
{
    if (bytes.size() > maxFileBytes)
        return tr("“%1” is over %2 MB.").arg(name).arg(maxFileBytes / (1024 * 1024));
    const std::optional<QString> type = mediaTypeOf(bytes, name);
    if (!type) {
        const QString typeName = QMimeDatabase().mimeTypeForFileNameAndData(name, bytes).comment();
        return tr("“%1” cannot be attached: a file of type %2 is neither an image, a PDF nor UTF-8 text.")
            .arg(name, typeName);
    }
    PendingAttachment pending;
    pending.attachment = {QUuid::createUuid(), name, *type, AttachmentStore::digestOf(bytes), bytes.size()};
    pending.bytes = bytes;
    if (pending.attachment.isImage()) {
        if (const auto problem = media.imageProblem(bytes))
            return tr("“%1” cannot be attached: %2").arg(name, *problem);
    } else if (pending.attachment.isPdf()) {
        const auto text = media.pdfText(bytes);
        if (const QString *problem = std::get_if<QString>(&text))
            return tr("“%1” cannot be attached: %2").arg(name, *problem);
        pending.pageCount = std::get<AttachmentMedia::PdfText>(text).pageCount;
    } else if (bytes.size() > maxTextBytes) {
        return tr("“%1” is a text file over %2 KiB.").arg(name).arg(maxTextBytes / 1024);
    }
    return pending;
}

std::variant<PendingAttachment, QString> fromFile(const QString &path, const AttachmentMedia &media)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return tr("“%1” cannot be read: %2").arg(path, file.errorString());
    // Read once: a file that changes meanwhile is attached as it was read, and hashed so.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return tr("“%1” cannot be read: %2").arg(path, file.errorString());
    // The read stops one byte past the limit, so any larger file arrives as 31457281 bytes, enough
    // for fromBytes to refuse it without loading the rest.
    return fromBytes(name, bytes, media);
}

std::optional<QString> store(const QList<PendingAttachment> &pending, const AttachmentStore &store)
{
    // Stops at the first failure; items put before it stay in the store.
    for (const PendingAttachment &item : pending) {
        if (const auto problem = store.put(item.attachment.sha256, item.bytes))
            return tr("“%1” could not be stored: %2").arg(item.attachment.name, *problem);
    }
    return std::nullopt;
}

} // namespace AttachmentIntake
