#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The zip archive a service hands out as its data export. Only the one member that matters is
// taken out: "conversations.json", at the top or in a folder (the one nearest the top wins).
namespace ExportZip {

// Whether the bytes start like a zip archive.
bool looksLikeZip(const QByteArray &bytes);
// The member's content; none with the reason when the archive cannot be read, holds no such
// member, or the member is larger than maxBytes.
std::optional<QByteArray> conversationsJson(const QByteArray &archive, qint64 maxBytes, QString *problem);

} // namespace ExportZip
