#pragma once

#include "attachments/attachmentmedia.h"

// Images through Qt's image readers (with Debian's extra format plugins for WebP) and PDF text
// through Poppler. An image's declared size is checked before any pixel is decoded.
class MediaDecoder : public AttachmentMedia
{
public:
    static constexpr int maxEdge = 20000;
    static constexpr qint64 maxPixels = 100'000'000;
    // The long edge of an image as sent.
    static constexpr int sentLongEdge = 1568;

    // Raises the image readers' allocation cap (process-wide) so that the largest accepted image
    // decodes; make it on the main thread before any image is read. Its methods may then be
    // called from any thread.
    MediaDecoder();

    std::optional<QString> imageProblem(const QByteArray &bytes) const override;
    std::variant<Image, QString> imageForSending(const QByteArray &bytes, const QString &mediaType) const override;
    std::variant<PdfText, QString> pdfText(const QByteArray &bytes) const override;
};
