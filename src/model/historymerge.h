#pragma once

#include "historyentry.h"

#include <QSet>

// Two writers' lists made one, by conversation id: what this writer changed (pending entries)
// or deleted wins for those conversations; for every other conversation the other writer's
// file is the truth, so what it added or changed is kept and what it deleted stays deleted.
// The result is sorted newest first (stable).
namespace HistoryMerge {

HistoryEntries merged(const HistoryEntries &ours, const HistoryEntries &theirs, const QSet<QUuid> &deleted);

} // namespace HistoryMerge
