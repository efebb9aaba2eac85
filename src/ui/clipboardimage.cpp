#include "clipboardimage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

QByteArray ClipboardImage::png() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Copied cells or text that also come as a picture paste as text.
    if (!data || !data->hasImage() || data->hasText())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
