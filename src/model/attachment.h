#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A file sent with a user message, as the message keeps it: the bytes themselves live in the
// attachment folder under their digest (AttachmentStore).
struct Attachment
{
    QUuid id;
    QString name;
    QString mediaType;
    // Lower-case hex SHA-256 of the bytes; also the file's name in the folder.
    QString sha256;
    qint64 byteCount = 0;

    bool isImage() const { return mediaType.startsWith(QLatin1String("image/")); }
    bool isPdf() const { return mediaType == QLatin1String("application/pdf"); }

    bool operator==(const Attachment &) const = default;

    QJsonObject toJson() const;
    // The digest must be 64 lower-case hex digits: it names a file, so nothing else may pass.
    static std::optional<Attachment> fromJson(const QJsonValue &value, const QString &path, QString *error);
    static bool isDigest(const QString &text);
};

using Attachments = QList<Attachment>;
