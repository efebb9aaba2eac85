/*
 * Turns a folder into a JSON object and back; an empty prompt or a false collapsed leaves no key,
 * and fromJson reads both keys as optional.
 */
#include "folder.h"

#include "jsonread.h"
#include "text/texttrim.h"

QJsonObject Folder::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), JsonRead::uuidString(id)}, {QStringLiteral("name"), name}};
    if (!systemPrompt.isEmpty())
        object.insert(QStringLiteral("systemPrompt"), systemPrompt);
    if (collapsed)
        object.insert(QStringLiteral("collapsed"), true);
    return object;
}

std::optional<Folder> Folder::fromJson(const QJsonValue &value, const QString &path, QString *error)
{
    JsonRead read(value, path, error);
    Folder folder;
    folder.id = read.uuid(QStringLiteral("id"));
    folder.name = read.string(QStringLiteral("name"));
    folder.systemPrompt = read.optionalString(QStringLiteral("systemPrompt"));
    folder.collapsed = read.optionalBool(QStringLiteral("collapsed"));
    // The fields are read first and judged once here, so a half-filled folder is never returned.
    if (!read.ok())
        return std::nullopt;
    return folder;
}
