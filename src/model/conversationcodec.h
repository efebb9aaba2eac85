#pragma once

#include "conversation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The conversations file's bytes to records and back. Decoding is strict and spread over the
// machine's cores: the top-level array is split into one slice per conversation, the slices are
// decoded in parallel, and all threads are joined before decodeArray() returns. One bad
// conversation fails the whole file, with the problem of the first bad one in file order.
namespace ConversationCodec {

// The conversations in file order; none (with the reason in problem) when the bytes are not a
// JSON array or any element is not a conversation.
std::optional<Conversations> decodeArray(const QByteArray &bytes, QString *problem);

// One conversation as compact JSON, the form each element of the file has.
QByteArray encode(const Conversation &conversation);

} // namespace ConversationCodec
