#pragma once

#include "importedhistory.h"

#include <QByteArray>
#include <QString>

class ConversationStore;
class HistorySnapshots;

// Importing the history of another service: a ChatGPT or Claude export's conversations.json,
// or the zip of either export. The format is told from the content, not the file name. Reading
// touches no store and may run off the main thread; applying it (main thread) keeps a snapshot
// of the history first and then merges every conversation by id in one step.
namespace HistoryImport {

// Larger than any real export; the whole file is decoded in memory.
constexpr qint64 maxBytes = qint64(1) << 30;

ImportReading read(const QString &path, const ImportProgress &progress = {});
ImportReading readBytes(const QByteArray &bytes, const ImportProgress &progress = {});

// Snapshot, then merge. None when the conversations are in the store and saved; otherwise why
// not (no snapshot could be kept: nothing merged; the merge could not be saved: the records
// stay in memory, as after any failed save).
std::optional<QString> apply(const ImportedHistory &history, ConversationStore &store, HistorySnapshots &snapshots);

} // namespace HistoryImport
