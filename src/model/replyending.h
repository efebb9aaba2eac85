#pragma once

#include <QString>
#include <optional>

// Why a reply ended before the provider said it was complete. The raw value is the JSON form.
enum class ReplyEnding {
    // The user stopped it, or left the conversation while it streamed.
    stopped,
    // The connection dropped, or the stream ended without its end marker.
    interrupted,
    // The provider ended it with an error after part of the reply had come.
    failed,
    // The provider stopped it at its token limit; Continue carries it on.
    length,
};

namespace Ending {
QString rawValue(ReplyEnding ending);
// None for a word this build does not know, so a later build's kinds read as no mark.
std::optional<ReplyEnding> fromRawValue(const QString &raw);
// What is shown under the reply.
QString displayText(ReplyEnding ending);
} // namespace Ending
