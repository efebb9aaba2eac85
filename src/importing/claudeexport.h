#pragma once

#include "importedhistory.h"

#include <QJsonArray>

// The conversations.json of a Claude data export: an array of conversations ("uuid", "name",
// "created_at"/"updated_at" in ISO 8601, "chat_messages"), each message with "sender" (human or
// assistant) and its text in "text" or in "content" blocks of type text; a reply's thinking
// blocks become its reasoning. Other blocks and attached files leave a note in their message.
namespace ClaudeExport {

// Whether the array's first conversation has the shape of this export.
bool recognises(const QJsonArray &conversations);
// The whole array or nothing: one conversation that is not of this shape fails the reading.
ImportReading read(const QJsonArray &conversations, const ImportProgress &progress);

} // namespace ClaudeExport
