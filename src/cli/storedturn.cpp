#include "storedturn.h"

#include "model/conversationstore.h"
#include "model/jsonread.h"

#include <QCoreApplication>

StoredTurn::StoredTurn(const Conversation &conversation, const QString &userText, std::optional<QString> systemPrompt,
                       const QList<PendingAttachment> &attachments)
    : m_conversationID(conversation.id)
    , m_providerID(conversation.providerID)
    , m_settings(conversation.settings())
    , m_user(ChatMessage::make(ChatRole::user, userText))
    , m_attachments(attachments)
    , m_reply(ChatMessage::make(ChatRole::assistant, {}))
{
    for (const PendingAttachment &pending : attachments)
        m_user.attachments.append(pending.attachment);
    if (systemPrompt) {
        m_settingsChanged = m_settings.systemPrompt != *systemPrompt;
        m_settings.systemPrompt = *systemPrompt;
    }
    // As the window sends it: replies left empty by a stop are not sent again.
    for (ChatMessage message : conversation.messages) {
        if (message.role == ChatRole::assistant && message.content.isEmpty())
            continue;
        message.otherVersions.clear();
        m_history.append(std::move(message));
    }
    m_history.append(m_user);
}

void StoredTurn::event(const ChatEvent &event)
{
    switch (event.kind) {
    case ChatEvent::Kind::delta:
        m_reply.content += event.text;
        break;
    case ChatEvent::Kind::usage:
        m_reply.usage = m_reply.usage.value_or(TokenUsage {}).mergedWith(event.usage);
        break;
    case ChatEvent::Kind::cutForLength:
        m_reply.ending = ReplyEnding::length;
        break;
    // The reasoning is kept with the reply, as the window keeps it.
    case ChatEvent::Kind::reasoning:
        m_reply.reasoning += event.text;
        break;
    case ChatEvent::Kind::signature:
        m_reply.thinkingSignature += event.text;
        break;
    case ChatEvent::Kind::redactedThinking:
        m_reply.redactedThinking.append(event.text);
        break;
    }
}

std::optional<QString> StoredTurn::storeBack(bool failed)
{
    // A question without an answer would be sent again beside the next one, two user turns in
    // a row; the terminal has no Retry to make up for it, so it keeps nothing.
    if (failed && m_reply.content.isEmpty())
        return std::nullopt;
    ConversationStore store;
    if (!store.loadProblem().isEmpty())
        return store.loadProblem();
    // The file as it is now: the window may have changed the conversation meanwhile.
    const std::optional<Conversation> current = store.conversation(m_conversationID);
    if (!current)
        return QCoreApplication::translate("StoredTurn", "the conversation %1 was deleted while the reply came")
            .arg(JsonRead::uuidString(m_conversationID));
    if (const auto problem = AttachmentIntake::store(m_attachments, AttachmentStore::besideHistory(store.filePath())))
        return problem;
    ChatMessages messages = current->messages;
    messages.append(m_user);
    messages.append(m_reply);
    if (m_settingsChanged) {
        ConversationSettings settings = current->settings();
        settings.systemPrompt = m_settings.systemPrompt;
        store.setSettings(m_conversationID, settings);
    }
    store.updateMessages(m_conversationID, messages);
    store.flush();
    if (!store.saveProblem().isEmpty())
        return store.saveProblem();
    return std::nullopt;
}
