#pragma once

#include "model/chatmessage.h"
#include "model/modelprice.h"

#include <QAbstractListModel>
#include <functional>

// The open conversation's messages as the transcript shows them, one row per message, oldest
// first. Replacing the whole list resets the model; a streaming reply changes by dataChanged on
// its own row only (content, or the usage label), and appending or removing a message inserts or
// removes its row, so a view re-renders only what changed. Written only by ChatViewModel.
class MessageListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Length of the last message's content (0 without messages): grows as a reply streams in.
    Q_PROPERTY(int lastContentLength READ lastContentLength NOTIFY lastContentLengthChanged)

public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1, // "messageId": upper-case UUID text
        RoleRole, // "role": "user", "assistant" or "system"
        RoleLabelRole, // "roleLabel": "You", "Assistant" or "System"
        ContentRole, // "content": the raw Markdown text; empty while a reply waits
        UsageLabelRole, // "usageLabel": e.g. "12↑ 34↓ · 46 tokens"; empty when none is due
        ReasoningRole, // "reasoning": the model's reasoning as Markdown; empty when none
        ReasoningRichTextRole, // "reasoningRichText": the reasoning rendered (MarkdownRichText)
        ThinkingRole, // "thinking": true while the reply streams its reasoning and no answer yet
        ThinkingLabelRole, // "thinkingLabel": "Thinking… 3 s", "Thought for 3 s"; empty without reasoning
        EndingTextRole, // "endingText": "Stopped" and the like under a reply that did not end normally
        ModelRole, // "replyModel": the model the reply's request named, as shown; empty when unknown
        CostLabelRole, // "costLabel": "≈ $0.0021" at the user's prices; empty when not known
        VersionCountRole, // "versionCount": how many versions the message has, 1 without others
        VersionNumberRole, // "versionNumber": which of them is shown, from 1
        CutForLengthRole, // "cutForLength": the reply stopped at the provider's token limit
        AttachmentsRole, // "attachments": [{name, mediaType, digest, isImage, detail}] of a user message
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ChatMessages &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    int lastContentLength() const;

    void setMessages(const ChatMessages &messages);
    void append(const ChatMessage &message);
    // The first message with that id gets `text` added to its content; false when none has it.
    bool appendContent(const QUuid &id, const QString &text);
    bool setUsage(const QUuid &id, const TokenUsage &usage);
    bool appendReasoning(const QUuid &id, const QString &text);
    bool appendSignature(const QUuid &id, const QString &text);
    bool appendRedactedThinking(const QUuid &id, const QString &data);
    // The live state of a reply's reasoning: seconds so far, and whether it still goes on.
    bool setThinking(const QUuid &id, qint64 seconds, bool ongoing);
    // The prices the cost labels are reckoned at (ReplyCost::pricesOf).
    void setPrices(const ModelPrices &prices);
    const ModelPrices &prices() const { return m_prices; }
    bool setEnding(const QUuid &id, std::optional<ReplyEnding> ending);
    bool remove(const QUuid &id);
    // The rows from `row` on become `tail` (removed, then inserted), as a new version does.
    void replaceFrom(int row, const ChatMessages &tail);
    // Row of the first message with that id, or -1.
    int rowOf(const QUuid &id) const;

signals:
    void countChanged();
    void lastContentLengthChanged();

private:
    // Changes the first message with that id and reports the roles that changed.
    bool change(const QUuid &id, const std::function<void(ChatMessage &)> &edit, const QList<int> &roles);
    // Emits the property signals for whatever the last change did to them.
    void notifyFrom(int countBefore, int lastLengthBefore);

    ChatMessages m_messages;
    // The reply whose reasoning is streaming, if any.
    QUuid m_thinkingId;
    ModelPrices m_prices;
};
