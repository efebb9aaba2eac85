#pragma once

#include "importedhistory.h"

#include <QJsonArray>

// The conversations.json of a ChatGPT data export: an array of conversations, each a tree of
// message nodes ("mapping": node id -> {"message", "parent", "children"}) with "current_node"
// naming the end of the branch the service showed last. The imported messages are the path from
// the root to that node; every other branch becomes a version of the message where it leaves
// that path (ChatMessage::otherVersions). Tool messages and hidden or empty system messages are
// left out, non-text parts leave a note in their message. Times are Unix seconds.
namespace ChatGptExport {

// Whether the array's first conversation has the shape of this export.
bool recognises(const QJsonArray &conversations);
// The whole array or nothing: one conversation that is not of this shape fails the reading.
ImportReading read(const QJsonArray &conversations, const ImportProgress &progress);

} // namespace ChatGptExport
