/*
 * Walks ours first, taking changed entries as they are and the others from theirs, then adds what
 * remains of theirs, with a set of taken ids keeping each id in the result once.
 */
#include "historymerge.h"

#include "historyscan.h"

#include <QHash>

namespace HistoryMerge {

HistoryEntries merged(const HistoryEntries &ours, const HistoryEntries &theirs, const QSet<QUuid> &deleted)
{
    QHash<QUuid, qsizetype> theirRow;
    theirRow.reserve(theirs.size());
    // When an id occurs twice in theirs, its last row is the one indexed.
    for (qsizetype i = 0; i < theirs.size(); ++i)
        theirRow.insert(theirs.at(i).summary.id, i);

    HistoryEntries result;
    result.reserve(std::max(ours.size(), theirs.size()));
    QSet<QUuid> taken;
    for (const HistoryEntry &entry : ours) {
        const QUuid &id = entry.summary.id;
        if (taken.contains(id))
            continue;
        if (entry.isChanged()) {
            result.append(entry);
        } else if (const auto row = theirRow.constFind(id); row != theirRow.constEnd()) {
            result.append(theirs.at(*row));
        } else {
            // An unchanged entry missing from theirs was deleted there, so keeping it would bring
            // it back.
            continue;
        }
        taken.insert(id);
    }
    for (const HistoryEntry &entry : theirs) {
        const QUuid &id = entry.summary.id;
        if (taken.contains(id) || deleted.contains(id))
            continue;
        result.append(entry);
        taken.insert(id);
    }
    HistoryScan::sortNewestFirst(result);
    return result;
}

} // namespace HistoryMerge
