#pragma once

#include "chatmessage.h"

// The versions of the messages on a shown path. A message's place on the path holds every
// version that was ever there, each with what followed it; the shown one sits on the path, the
// others are kept on it (ChatMessage::otherVersions), in the order they were made. Rows out of
// range leave the path as it was.
namespace MessageVersions {

// How many versions the message has; 1 when it never had another.
qsizetype count(const ChatMessage &message);

// The path with everything from `row` on replaced by `newTail` (which must not be empty); what
// was there becomes an earlier version, and newTail is the last one, shown.
ChatMessages branched(const ChatMessages &path, qsizetype row, ChatMessages newTail);

// The path with version `index` (0-based, in the order made) of the message at `row` shown, its
// followers with it.
ChatMessages shown(const ChatMessages &path, qsizetype row, qsizetype index);

// The path without the shown version at `row`: the last one made before it is shown instead;
// with no other version, the path ends before `row`.
ChatMessages dropped(const ChatMessages &path, qsizetype row);

// The path up to and including `lastRow` as a conversation of its own: no versions, fresh ids.
ChatMessages plainCopy(const ChatMessages &path, qsizetype lastRow);

} // namespace MessageVersions
