#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUuid>

// One attachment ready for the wire: a file's text marked with its name, or an image's bytes.
struct AttachmentPart
{
    enum class Kind { text, image };
    Kind kind = Kind::text;
    QString text;
    QByteArray imageBytes;
    QString mediaType;
};

// By attachment id.
using AttachmentParts = QHash<QUuid, AttachmentPart>;
