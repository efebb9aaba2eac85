/*
 * Prepares the attachments of a conversation for sending and lists the stored files it refers to.
 * For sending, each attachment's bytes are fetched by digest and turned into an image or text
 * part, collected under the attachment's id. That walk covers only the messages given, while the
 * digest listing also descends into their other versions.
 */
#include "attachmentsending.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentSending", text);
}

} // namespace

namespace AttachmentSending {

std::variant<AttachmentPart, QString> partOf(const Attachment &attachment, const std::optional<QByteArray> &bytes,
                                             const AttachmentMedia &media)
{
    // Missing bytes become a text part with a notice, so one lost file does not stop the sending;
    // an image or PDF that cannot be decoded does.
    if (!bytes)
        return AttachmentSending::textPart(attachment, tr("(This attachment is missing.)"));
    if (attachment.isImage()) {
        auto image = media.imageForSending(*bytes, attachment.mediaType);
        if (const QString *problem = std::get_if<QString>(&image))
            return tr("“%1” cannot be sent: %2").arg(attachment.name, *problem);
        auto &ready = std::get<AttachmentMedia::Image>(image);
        AttachmentPart part;
        part.kind = AttachmentPart::Kind::image;
        part.imageBytes = std::move(ready.bytes);
        part.mediaType = ready.mediaType;
        return part;
    }
    if (attachment.isPdf()) {
        const auto pdf = media.pdfText(*bytes);
        if (const QString *problem = std::get_if<QString>(&pdf))
            return tr("“%1” cannot be sent: %2").arg(attachment.name, *problem);
        return AttachmentSending::textPart(attachment, std::get<AttachmentMedia::PdfText>(pdf).text);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    return AttachmentSending::textPart(attachment, decoder.decode(*bytes));
}

} // namespace AttachmentSending

namespace {

// Recurses because messages in another version can have versions of their own. The set keeps a
// digest once however many attachments share it.
void collect(const ChatMessages &messages, QSet<QString> &digests)
{
    for (const ChatMessage &message : messages) {
        for (const Attachment &attachment : message.attachments)
            digests.insert(attachment.sha256);
        for (const ChatMessages &path : message.otherVersions)
            collect(path, digests);
    }
}

} // namespace

namespace AttachmentSending {

AttachmentPart textPart(const Attachment &attachment, const QString &text)
{
    AttachmentPart part;
    part.kind = AttachmentPart::Kind::text;
    part.mediaType = attachment.mediaType;
    // Both values go into one arg() call, which replaces the markers in a single pass: a “%1” or
    // “%2” inside the file's text stays as it is.
    part.text = QStringLiteral("<file name=\"%1\">\n%2\n</file>").arg(attachment.name, text);
    return part;
}

std::variant<AttachmentParts, QString> parts(const ChatMessages &messages, const AttachmentStore &store,
                                             const AttachmentMedia &media)
{
    AttachmentParts result;
    for (const ChatMessage &message : messages) {
        for (const Attachment &attachment : message.attachments) {
            auto part = partOf(attachment, store.read(attachment.sha256), media);
            // The first refusal ends the whole call, and the parts built so far are dropped.
            if (const QString *problem = std::get_if<QString>(&part))
                return *problem;
            result.insert(attachment.id, std::get<AttachmentPart>(std::move(part)));
        }
    }
    return result;
}

QSet<QString> referencedDigests(const ChatMessages &messages)
{
    QSet<QString> digests;
    collect(messages, digests);
    return digests;
}

} // namespace AttachmentSending
