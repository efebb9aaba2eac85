#pragma once

#include <QtGlobal>

// The most one answer of a provider may make the client hold, so that no server, broken or
// hostile, can grow the client's memory without end. Past a limit the reply ends with an error
// that names the limit; what arrived before it is kept.
namespace ReplyLimits {

constexpr qsizetype mebibyte = 1024 * 1024;
// The reply text of one chat stream, counted in UTF-8 bytes.
constexpr qsizetype maxReplyTextBytes = 16 * mebibyte;
// One line of a streamed body, its terminator not counted.
constexpr qsizetype maxLineBytes = mebibyte;
// The whole body of an answer to a model-list request.
constexpr qsizetype maxModelListBytes = 8 * mebibyte;

} // namespace ReplyLimits
