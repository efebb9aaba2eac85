/*
 * Converts the backup payload to JSON bytes and back. Writing always puts in the version,
 * providers and conversations, and adds folders and attachments only when there are some. Reading
 * goes in stages: parse, version, records, attachments, API keys. The first stage that fails fills
 * *error and returns none, so a caller gets either a complete payload or nothing.
 */
#include "configpayload.h"

#include "attachments/attachmentstore.h"
#include "model/jsonread.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// The array keeps the list's order, and an empty list gives [] rather than a missing key.
template <typename T> QJsonArray toArray(const QList<T> &records)
{
    QJsonArray array;
    for (const T &record : records)
        array.append(record.toJson());
    return array;
}

// "version" must be present, not null and a whole number; its value is not checked.
std::optional<qint64> readVersion(const QJsonObject &object, QString *error)
{
    const QString key = QStringLiteral("version");
    const QJsonValue value = object.value(key);
    QString problem;
    // Undefined and null are tested first because isDouble() is false for both, which would report
    // them as "expected a whole number". A value of 1.5 fails the last test, since trunc gives 1.
    if (value.isUndefined())
        problem = QStringLiteral("missing");
    else if (value.isNull())
        problem = QStringLiteral("is null");
    else if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        problem = QStringLiteral("expected a whole number");
    if (!problem.isEmpty()) {
        *error = key + QStringLiteral(": ") + problem;
        return std::nullopt;
    }
    return value.toInteger(qint64(value.toDouble()));
}

} // namespace

QByteArray ConfigPayload::toJson() const
{
    // QJsonObject keeps its keys sorted, nested objects included.
    QJsonObject object {
        {QStringLiteral("version"), version},
        {QStringLiteral("providers"), toArray(providers)},
        {QStringLiteral("conversations"), toArray(conversations)},
    };
    // Leaving the key out loses nothing: fromJson reads a missing "folders" as an empty list.
    if (!folders.isEmpty())
        object.insert(QStringLiteral("folders"), toArray(folders));
    if (!attachments.isEmpty()) {
        // JSON strings cannot carry arbitrary bytes, hence base64: the bytes 01 02 03 become
        // "AQID".
        QJsonObject files;
        for (auto file = attachments.cbegin(); file != attachments.cend(); ++file)
            files.insert(file.key(), QString::fromLatin1(file.value().toBase64()));
        object.insert(QStringLiteral("attachments"), files);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<ConfigPayload> ConfigPayload::fromJson(const QByteArray &data, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    // Without this test a top-level array would turn into an empty object and be reported as
    // "version: missing".
    if (!document.isObject()) {
        *error = QStringLiteral("top level: expected an object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    ConfigPayload payload;
    const auto version = readVersion(object, error);
    if (!version)
        return std::nullopt;
    payload.version = *version;
    // One JsonRead serves all the record lists, so its ok() is checked once after them. Lists
    // filled before a failure go away with the local payload.
    JsonRead read(object, QString(), error);
    payload.providers = read.records<Provider>(QStringLiteral("providers"));
    payload.conversations = read.records<Conversation>(QStringLiteral("conversations"));
    if (read.ok() && read.optionalValue(QStringLiteral("folders")))
        payload.folders = read.records<Folder>(QStringLiteral("folders"));
    if (!read.ok())
        return std::nullopt;
    // A missing or null "attachments" counts as none; any other value that is not an object
    // rejects the file.
    if (const auto files = object.value(QStringLiteral("attachments")); !files.isUndefined() && !files.isNull()) {
        if (!files.isObject()) {
            *error = QStringLiteral("attachments: expected an object");
            return std::nullopt;
        }
        const QJsonObject byDigest = files.toObject();
        for (auto file = byDigest.constBegin(); file != byDigest.constEnd(); ++file) {
            const auto decoded = QByteArray::fromBase64Encoding(file.value().toString().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // toString() gives an empty string for a number or an object, and that decodes without
            // error, so isString() has to be tested as well. The key comes from the file and may
            // be long; the message quotes at most 64 characters of it.
            if (!file.value().isString() || !decoded) {
                *error = QStringLiteral("attachments.%1: expected base64 text").arg(file.key().left(64));
                return std::nullopt;
            }
            // The form of the key is tested first, so a malformed one is refused without hashing
            // the bytes.
            if (!Attachment::isDigest(file.key()) || AttachmentStore::digestOf(*decoded) != file.key()) {
                *error = QStringLiteral("attachments.%1: the bytes do not match the digest").arg(file.key().left(64));
                return std::nullopt;
            }
            payload.attachments.insert(file.key(), *decoded);
        }
    }
    // A key that could never be sent is refused here, where it comes in, rather than stored.
    for (qsizetype i = 0; i < payload.providers.size(); ++i) {
        if (!Provider::isSendableKey(payload.providers.at(i).apiKey)) {
            *error = QStringLiteral("providers[%1].apiKey: contains control characters").arg(i);
            return std::nullopt;
        }
    }
    return payload;
}
