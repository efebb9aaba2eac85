/*
 * Builds the summary by copying the plain fields and reducing the message list to its size.
 */
#include "conversationsummary.h"

ConversationSummary ConversationSummary::of(const Conversation &conversation)
{
    return {conversation.id,        conversation.title,           conversation.providerID, conversation.createdAt,
            conversation.updatedAt, conversation.messages.size(), conversation.pinned,     conversation.folderID};
}
