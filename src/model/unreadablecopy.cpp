/*
 * Builds a time-stamped name for a set-aside copy and asks the caller's isTaken whether it is
 * free.
 */
#include "unreadablecopy.h"

#include <QDateTime>

namespace UnreadableCopy {

QString nameFor(const QString &original, const std::function<bool(const QString &)> &isTaken)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = original + QStringLiteral(".unreadable-") + stamp;
    QString name = base;
    // The bare name counts as the first, so numbering starts at 2; the stamp is not renewed
    // between tries.
    for (int n = 2; isTaken(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

} // namespace UnreadableCopy
