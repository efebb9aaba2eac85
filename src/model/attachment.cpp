/*
 * Converts an attachment's metadata to JSON and back under the same five keys. Reading is strict:
 * the fields are read first, then one ok() check covers them, and only then are the digest and
 * count tested. A failure returns nothing, with the reason reported through JsonRead.
 */
#include "attachment.h"

#include "jsonread.h"

QJsonObject Attachment::toJson() const
{
    return {
        {QStringLiteral("id"), JsonRead::uuidString(id)}, {QStringLiteral("name"), name},
        {QStringLiteral("mediaType"), mediaType},         {QStringLiteral("sha256"), sha256},
        {QStringLiteral("byteCount"), byteCount},
    };
}

std::optional<Attachment> Attachment::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    Attachment attachment;
    attachment.id = read.uuid(QStringLiteral("id"));
    attachment.name = read.string(QStringLiteral("name"));
    attachment.mediaType = read.string(QStringLiteral("mediaType"));
    attachment.sha256 = read.string(QStringLiteral("sha256"));
    const std::optional<qint64> count = read.optionalInteger(QStringLiteral("byteCount"));
    if (!read.ok())
        return std::nullopt;
    if (!isDigest(attachment.sha256)) {
        read.fail(QStringLiteral("sha256"), QStringLiteral("is not a lower-case hex SHA-256 digest"));
        return std::nullopt;
    }
    // The count is read as optional, so a missing one is refused here, like a negative one; 0 is
    // accepted.
    if (!count || *count < 0) {
        read.fail(QStringLiteral("byteCount"), QStringLiteral("is not a byte count"));
        return std::nullopt;
    }
    attachment.byteCount = *count;
    return attachment;
}

bool Attachment::isDigest(const QString &text)
{
    // 32 bytes make 64 hex digits. Upper-case "A" to "F" fail, so one digest has one spelling.
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}
