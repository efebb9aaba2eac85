#pragma once

#include <QString>
#include <optional>

// Who wrote a message. The raw value is used in JSON and as "role" on the wire.
enum class ChatRole { system, user, assistant };

namespace Role {
QString rawValue(ChatRole role);
std::optional<ChatRole> fromRawValue(const QString &raw);
} // namespace Role
