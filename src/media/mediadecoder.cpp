/*
 * Turns raw bytes into a checked image, an image ready to send, or the text of a PDF, and returns
 * failures as translated messages instead of throwing. Both image paths go through declaredSize,
 * which refuses by the header's size before pixels are read. imageForSending probes the size first
 * and calls decode only when it must scale down. The methods share no member state; each call
 * builds its own buffer and reader.
 */
#include "mediadecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <poppler-qt6.h>

#include <memory>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MediaDecoder", text);
}

// Room for the largest accepted image as 32-bit pixels, so the reader's own cap is not what refuses.
constexpr int allocationLimitMB = int(MediaDecoder::maxPixels * 4 / (1024 * 1024)) + 16;

// The declared size when acceptable; the refusal otherwise.
std::variant<QSize, QString> declaredSize(QImageReader &reader)
{
    // A format that cannot report its size without decoding gives an invalid size and is refused
    // too.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return tr("the image cannot be read (%1).").arg(reader.errorString());
    // Both limits count: 20000 × 5000 is exactly 100,000,000 pixels and passes, while 20000 × 5001
    // is within the edge limit but refused.
    if (size.width() > MediaDecoder::maxEdge || size.height() > MediaDecoder::maxEdge
        || qint64(size.width()) * size.height() > MediaDecoder::maxPixels)
        return tr("the image declares %1 × %2 pixels, more than can be accepted.").arg(size.width()).arg(size.height());
    return size;
}

// Without scaledTo, whose default is an invalid size, the image is decoded at full size. The size
// check applies to the declared size, not the scaled one.
std::variant<QImage, QString> decode(const QByteArray &bytes, const QSize &scaledTo = {})
{
    // Declared before the reader, which only points to it, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const auto size = declaredSize(reader);
    if (const QString *problem = std::get_if<QString>(&size))
        return *problem;
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    QImage image = reader.read();
    if (image.isNull())
        return tr("the image cannot be decoded (%1).").arg(reader.errorString());
    return image;
}

} // namespace

MediaDecoder::MediaDecoder()
{
    // The limit is 400,000,000 bytes, 381 whole MiB, plus 16, so 397. A higher cap already set
    // stays.
    if (QImageReader::allocationLimit() < allocationLimitMB)
        QImageReader::setAllocationLimit(allocationLimitMB);
}

std::optional<QString> MediaDecoder::imageProblem(const QByteArray &bytes) const
{
    // Decodes every pixel and drops the result, so damage behind a good header is found as well.
    const auto image = decode(bytes);
    if (const QString *problem = std::get_if<QString>(&image))
        return *problem;
    return std::nullopt;
}

std::variant<AttachmentMedia::Image, QString> MediaDecoder::imageForSending(const QByteArray &bytes,
                                                                            const QString &mediaType) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const auto size = declaredSize(reader);
    if (const QString *problem = std::get_if<QString>(&size))
        return *problem;
    const QSize original = std::get<QSize>(size);
    // An image that is small enough goes out byte for byte under the caller's media type, with
    // only its size read.
    if (std::max(original.width(), original.height()) <= sentLongEdge)
        return Image {bytes, mediaType};
    // 4000 × 3000 becomes 1568 × 1176.
    const QSize scaled = original.scaled(sentLongEdge, sentLongEdge, Qt::KeepAspectRatio);
    const auto image = decode(bytes, scaled);
    if (const QString *problem = std::get_if<QString>(&image))
        return *problem;
    // A photograph stays JPEG; everything else becomes PNG, which keeps transparency.
    const bool jpeg = mediaType == u"image/jpeg";
    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(90);
    if (!writer.write(std::get<QImage>(image)))
        return tr("the scaled image cannot be encoded (%1).").arg(writer.errorString());
    // The type follows the new encoding, not the input: a scaled WebP is returned as image/png.
    return Image {encoded, jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")};
}

std::variant<AttachmentMedia::PdfText, QString> MediaDecoder::pdfText(const QByteArray &bytes) const
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return tr("the PDF cannot be read.");
    // Checked before any page is touched, because a locked document yields no pages to read.
    if (document->isLocked())
        return tr("the PDF is protected by a password.");
    PdfText result;
    result.pageCount = document->numPages();
    QStringList pages;
    for (int i = 0; i < result.pageCount; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        // A page that cannot be loaded adds no text but still counts in pageCount. The null
        // rectangle asks for the whole page's text.
        if (page)
            pages.append(page->text(QRectF()));
    }
    result.text = pages.join(QStringLiteral("\n\n"));
    return result;
}
