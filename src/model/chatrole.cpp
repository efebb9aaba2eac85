/*
 * Maps roles to their text and back; the way back searches the forward mapping, so the two cannot
 * disagree, and text must match exactly, including case.
 */
#include "chatrole.h"

namespace Role {

QString rawValue(ChatRole role)
{
    switch (role) {
    case ChatRole::system:
        return QStringLiteral("system");
    case ChatRole::user:
        return QStringLiteral("user");
    case ChatRole::assistant:
        break;
    }
    return QStringLiteral("assistant");
}

std::optional<ChatRole> fromRawValue(const QString &raw)
{
    for (ChatRole role : {ChatRole::system, ChatRole::user, ChatRole::assistant}) {
        if (rawValue(role) == raw)
            return role;
    }
    return std::nullopt;
}

} // namespace Role
