/*
 * Turns a reply's ending into its stored word, back again, and into translated text for display.
 * Reading back compares the word with rawValue() of each listed kind, so the stored words are
 * spelled in one place only.
 */
#include "replyending.h"

#include <QCoreApplication>

namespace Ending {

QString rawValue(ReplyEnding ending)
{
    switch (ending) {
    case ReplyEnding::stopped:
        return QStringLiteral("stopped");
    case ReplyEnding::interrupted:
        return QStringLiteral("interrupted");
    case ReplyEnding::failed:
        return QStringLiteral("failed");
    case ReplyEnding::length:
        return QStringLiteral("length");
    }
    return {};
}

std::optional<ReplyEnding> fromRawValue(const QString &raw)
{
    // A new kind has to be added to this list as well as to both switches; otherwise its word
    // would be written but read back as none.
    for (const ReplyEnding ending :
         {ReplyEnding::stopped, ReplyEnding::interrupted, ReplyEnding::failed, ReplyEnding::length}) {
        if (rawValue(ending) == raw)
            return ending;
    }
    return std::nullopt;
}

QString displayText(ReplyEnding ending)
{
    switch (ending) {
    case ReplyEnding::stopped:
        return QCoreApplication::translate("ReplyEnding", "Stopped");
    case ReplyEnding::interrupted:
        return QCoreApplication::translate("ReplyEnding", "Connection lost — the reply may be incomplete");
    case ReplyEnding::failed:
        return QCoreApplication::translate("ReplyEnding", "Ended by an error — the reply may be incomplete");
    case ReplyEnding::length:
        return QCoreApplication::translate("ReplyEnding", "Stopped at the length limit");
    }
    return {};
}

} // namespace Ending
