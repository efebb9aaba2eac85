#pragma once

#include "model/conversation.h"

// A realistic large history for benchmarks: conversations of alternating user and assistant
// messages of about 1,500 characters (prose, a code block, a little non-ASCII), each reply with
// its usage. Conversation i is updated i minutes after the reference date, so the last is newest.
namespace LargeHistory {

QString replyText(int seed);
Conversation conversation(int index, int messageCount);
Conversations make(int conversationCount = 1000, int messagesPerConversation = 20);
// The same history written straight to a conversations file, newest first, without holding it
// all in memory; false when the file could not be written.
bool writeFile(const QString &path, int conversationCount, int messagesPerConversation = 20);

} // namespace LargeHistory
