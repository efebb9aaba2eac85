#pragma once

#include "historyentry.h"

// The conversations file read into entries: each conversation is decoded strictly (in parallel,
// like ConversationCodec::decodeArray, with the same problem text when one fails), only its
// summary is kept, and its bytes are referred to by their range in source. Entries come newest
// first (stable). A file whose elements cannot be split is decoded whole and its conversations
// encoded again, as pending bytes.
namespace HistoryScan {

std::optional<HistoryEntries> entries(const QByteArray &bytes, const std::shared_ptr<const HistorySource> &source,
                                      QString *problem);

// The conversations that lie wholly in the first bytes of source, in file order: what the
// sidebar can show before the whole file is read. Empty when they do not decode.
HistoryEntries leading(const std::shared_ptr<const HistorySource> &source, qsizetype count);

void sortNewestFirst(HistoryEntries &entries);

} // namespace HistoryScan
