#pragma once

#include "attachments/attachmentintake.h"
#include "model/conversation.h"
#include "services/chatevent.h"

#include <QString>
#include <optional>

// One turn of orvane-cli in a stored conversation: what the provider gets (the conversation's
// shown path, its system prompt and parameters, then the new user message) and what is stored
// back when the reply ends (the user message and the reply with its usage, appended to the
// conversation as the file holds it then, through the store's own operations, so the
// conversation moves to the front and a "New Chat" takes its title).
class StoredTurn
{
public:
    // The conversation as read at the start; systemPrompt, when given, replaces its own and is
    // stored with the turn.
    StoredTurn(const Conversation &conversation, const QString &userText, std::optional<QString> systemPrompt,
               const QList<PendingAttachment> &attachments = {});

    QUuid conversationID() const { return m_conversationID; }
    std::optional<QUuid> providerID() const { return m_providerID; }
    const ChatMessages &history() const { return m_history; }
    const ConversationSettings &settings() const { return m_settings; }

    void event(const ChatEvent &event);
    // How the reply ended when that was not normally; kept with a reply that has text.
    void setEnding(ReplyEnding ending) { m_reply.ending = ending; }
    // Writes the turn into the default conversation store; a failed reply is stored with the
    // user message only when some of its text arrived, else nothing is. The attachments' files are
    // stored first, beside the history. Returns the problem when the turn could not be stored.
    std::optional<QString> storeBack(bool failed);

private:
    QUuid m_conversationID;
    std::optional<QUuid> m_providerID;
    ChatMessages m_history;
    ConversationSettings m_settings;
    bool m_settingsChanged = false;
    ChatMessage m_user;
    QList<PendingAttachment> m_attachments;
    ChatMessage m_reply;
};
