#pragma once

#include <QString>
#include <QUuid>

// Ids of imported records. An export's own id is kept when it is a UUID; any other text (or a
// missing id, for which the caller passes something stable from the record) gives a name-based
// UUID, so the same export always yields the same ids and a second import merges into the first.
namespace ImportIds {

QUuid fromExport(const QString &service, const QString &exportId);

} // namespace ImportIds
