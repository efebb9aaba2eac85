#pragma once

#include <QString>
#include <functional>

// The name under which stored data that cannot be read is kept beside the original: the
// original's name, ".unreadable-" and the UTC time, e.g.
// "conversations.json.unreadable-20260102T030405Z"; "-2", "-3", ... follow when that is taken.
namespace UnreadableCopy {

QString nameFor(const QString &original, const std::function<bool(const QString &)> &isTaken);

} // namespace UnreadableCopy
