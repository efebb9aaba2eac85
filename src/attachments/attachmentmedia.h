#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// What attachments need from image and PDF decoding, which lives outside the core (it needs
// the GUI module): the programs hand their implementation to whatever sends or adds files.
class AttachmentMedia
{
public:
    struct Image
    {
        QByteArray bytes;
        QString mediaType;
    };
    struct PdfText
    {
        QString text;
        int pageCount = 0;
    };

    virtual ~AttachmentMedia() = default;

    // None when the image's declared size is acceptable and it decodes whole; the refusal
    // otherwise, decided from the header before anything large is decoded.
    virtual std::optional<QString> imageProblem(const QByteArray &bytes) const = 0;
    // The image as sent: the original when its long edge fits, otherwise scaled down and
    // re-encoded; the refusal when it cannot be read.
    virtual std::variant<Image, QString> imageForSending(const QByteArray &bytes, const QString &mediaType) const = 0;
    virtual std::variant<PdfText, QString> pdfText(const QByteArray &bytes) const = 0;

    // The program's decoding, installed once at start by a program that links it; none before.
    static void install(const AttachmentMedia *media);
    static const AttachmentMedia *installed();
};
