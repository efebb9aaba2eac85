#include "importids.h"

#include "model/jsonread.h"

namespace ImportIds {

QUuid fromExport(const QString &service, const QString &exportId)
{
    if (const auto id = JsonRead::parseUuid(exportId))
        return *id;
    // A fixed namespace of our own for name-based ids.
    static const QUuid space(QStringLiteral("{6f1d1b52-7c7a-4a8e-9d55-2f3c0b8e4a11}"));
    return QUuid::createUuidV5(space, service + u':' + exportId);
}

} // namespace ImportIds
