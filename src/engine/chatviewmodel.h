#pragma once

#include "chatturn.h"
#include "mainlooptiming.h"
#include "messagelistmodel.h"
#include "model/conversation.h"
#include "model/conversationstore.h"
#include "model/provider.h"
#include "model/providerstore.h"
#include "pendingattachmentsmodel.h"
#include "services/chatservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <memory>
#include <optional>

// The conversation open in a main window, and its chat turns, one at a time.
//
// send() appends the user's message and an empty assistant reply, stores the conversation, and
// streams the reply from the provider; streamed text and reasoning reach `messages` at most once
// per flushInterval while deltas keep coming (no timer: the rest waits for a later delta or the
// end), usage reports are merged into the reply count by count. While reasoning streams before any
// answer the reply is "thinking", its seconds counted once a second; the first answer text (or
// the end) makes them final. A reply that did not end normally keeps why: stopped (stop() or
// activate()), interrupted (a dropped connection, a body without its end marker) or failed. At the end (normal, stopped
// or failed) pending text is added, the messages are written to the store again and streamEnd() is emitted (the
// window's onStreamEnd handler). A failure shows its description in errorText and drops the reply if it is still empty.
// stop() emits streamEnd() itself and then once more when the stopped turn has stored what arrived.
//
// activate() ends a running turn first, so its text is stored in the conversation it belongs to
// before another one is shown. Assistant messages left empty by a stop are kept in the
// transcript but never sent to the provider again.
//
// Versions: regenerate() replaces a reply (and what followed it) by a new one streamed from the
// history before it; resendEdited() replaces a user message the same way with the edited text and
// a new reply. What was there stays as an earlier version, and showVersion() pages between them,
// changing the shown path (MessageVersions). continueReply() streams more of a reply the
// provider cut at its token limit into the same reply. forkFrom() copies the shown path up to a
// message into a new conversation. All of these are ignored while a turn runs.
//
// A sent message whose turn fails before any reply text is left without a reply: canRetry
// then offers retry(), which takes that message out and sends its text again. Such failed
// attempts are never sent to the provider with a later turn, so the history never holds user
// messages back to back that only a failure put there.
//
// The store is held weakly: without it, turns still update `messages` but write nothing.
// Main thread only.
class ChatViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MessageListModel *messages READ messageModel CONSTANT)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY isStreamingChanged)
    // The last error of a turn (or of a model-list refresh or an export); empty when none.
    Q_PROPERTY(QString errorText READ errorText WRITE setErrorText RESET clearErrorText NOTIFY errorTextChanged)
    // Everything the provider sent with the last error when errorText shows less of it (an HTTP
    // error's whole body); empty otherwise.
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY errorTextChanged)
    // The last send failed before any reply text and its message can be sent again.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY canRetryChanged)
    Q_PROPERTY(ConversationStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The user message whose text is being edited in place; empty when none.
    Q_PROPERTY(QString editingMessageId READ editingMessageId NOTIFY editingMessageIdChanged)
    // The files that go with the next message.
    Q_PROPERTY(PendingAttachmentsModel *attachments READ attachments CONSTANT)
    // The attachment folder as a URL ending in "/", where an image is read by its digest; empty without a store.
    Q_PROPERTY(QUrl attachmentFolder READ attachmentFolder NOTIFY storeChanged)

public:
    static constexpr std::chrono::milliseconds flushInterval {50};
    static QString noProviderText()
    {
        return QCoreApplication::translate("ChatViewModel", "Pick a provider first (Settings Ctrl+,).");
    }

    // Sends through a network manager of its own.
    explicit ChatViewModel(QObject *parent = nullptr);
    explicit ChatViewModel(QNetworkAccessManager *network, MainLoopTiming timing = MainLoopTiming::system(),
                           QObject *parent = nullptr);
    ~ChatViewModel() override;

    MessageListModel *messageModel() { return &m_messages; }
    const ChatMessages &messages() const { return m_messages.messages(); }
    QString input() const { return m_input; }
    void setInput(const QString &input);
    bool isStreaming() const { return m_isStreaming; }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);
    void clearErrorText() { setErrorText({}); }
    QString errorDetails() const { return m_errorDetails; }
    bool canRetry() const { return m_retryTarget.has_value() && !m_isStreaming; }
    ConversationStore *store() const { return m_store; }
    void setStore(ConversationStore *store);
    std::optional<QUuid> conversationID() const { return m_conversationID; }

    // Attachments: the files are read and checked when added (a refusal shows in errorText),
    // their bytes go into the store's attachment folder at once (so the chip's thumbnail and the
    // message find them), and they go with the next send(). The programs hand in the image and
    // PDF decoding (AttachmentMedia::installed() unless set); without it, or without a store,
    // nothing can be attached.
    void setMedia(const AttachmentMedia *media) { m_media = media; }
    QUrl attachmentFolder() const;
    // Whether the attachment folder holds the file of this digest (a sent file shows missing otherwise).
    Q_INVOKABLE bool hasAttachment(const QString &digest) const;
    // Writes a copy of a stored attachment to the file; none on success, otherwise why not.
    Q_INVOKABLE QString saveAttachmentCopy(const QString &digest, const QUrl &file) const;
    PendingAttachmentsModel *attachments() { return &m_attachments; }
    Q_INVOKABLE void attachFiles(const QList<QUrl> &files);
    // Image data pasted from the clipboard, already encoded (PNG).
    Q_INVOKABLE void attachImageData(const QByteArray &encoded, const QString &name);
    Q_INVOKABLE void removeAttachment(int row);
    // The attachment folder beside the store's file; none without a store.
    std::optional<AttachmentStore> attachmentStore() const;

    // Opens the conversation (or none), ending any running turn.
    void activate(const std::optional<Conversation> &conversation);
    // activate() with the store's selected conversation (none without a store).
    Q_INVOKABLE void activateSelected();
    // Starts a turn with the trimmed input; ignored when the input is blank, a turn is running or
    // no conversation is open; without a provider only errorText is set.
    void send(const std::optional<Provider> &provider);
    // send() with the provider store's selected provider (none without a store).
    Q_INVOKABLE void sendWithSelectedProvider(ProviderStore *providers);
    Q_INVOKABLE void stop();
    // The content of the last assistant message shown; empty when there is none.
    Q_INVOKABLE QString lastReplyText() const;
    // Sends the failed attempt's message again with the provider, in place of the attempt.
    void retry(const std::optional<Provider> &provider);

    QString editingMessageId() const;
    // Only a user message of the shown path, and not while a turn runs.
    Q_INVOKABLE void beginEdit(const QString &messageId);
    Q_INVOKABLE void cancelEdit();

    // A new version of the assistant reply, streamed from the messages before it.
    void regenerate(const QUuid &replyId, const std::optional<Provider> &provider);
    Q_INVOKABLE void regenerateWithSelectedProvider(const QString &replyId, ProviderStore *providers);
    // A new version of the user message with the trimmed text (blank is ignored) and a new reply.
    void resendEdited(const QUuid &messageId, const QString &text, const std::optional<Provider> &provider);
    Q_INVOKABLE void resendEditedWithSelectedProvider(const QString &messageId, const QString &text,
                                                      ProviderStore *providers);
    // Shows version `index` (0-based) of the message; out of range is ignored.
    void showVersion(const QUuid &messageId, qsizetype index);
    // The version `step` places before or after the shown one.
    Q_INVOKABLE void pageVersion(const QString &messageId, int step);
    // More of a reply cut at its token limit, added to its content.
    void continueReply(const QUuid &replyId, const std::optional<Provider> &provider);
    Q_INVOKABLE void continueWithSelectedProvider(const QString &replyId, ProviderStore *providers);
    // A new conversation (same provider, system prompt and parameters) holding the shown path up to the message,
    // selected in the store; its id, or none without a store or for an unknown message.
    std::optional<QUuid> forkFrom(const QUuid &messageId);
    Q_INVOKABLE void forkFromMessage(const QString &messageId);

signals:
    void inputChanged();
    void isStreamingChanged();
    void errorTextChanged();
    void canRetryChanged();
    void storeChanged();
    void editingMessageIdChanged();
    // A turn ended or was stopped (also on every activation).
    void streamEnd();
    // A turn's reply has ended, however it ended: once per turn, never for an activation.
    void turnEnded();

private:
    void setStreaming(bool streaming);
    void setError(const QString &text, const QString &details);
    void setRetryTarget(std::optional<QUuid> id);
    // Appends the user message and streams its reply (send and retry).
    void ask(const QString &text, const Provider &provider, const Attachments &attachments = {});
    void attach(std::variant<PendingAttachment, QString> read, QStringList &problems);
    void setEditing(std::optional<QUuid> id);
    // Checks shared by the actions on a shown message: its row, or -1 when the action is refused.
    int actionRow(const QUuid &messageId, ChatRole role, const std::optional<Provider> *provider);
    // Streams a reply into the message replyId; history is what the provider gets.
    void streamInto(const Provider &provider, const QUuid &replyId, ChatMessages history);
    void replaceFrom(int row, const ChatMessages &path);
    void startTurn(const std::shared_ptr<ChatTurn> &turn);
    // Sends the turn's request once its attachments are ready.
    void sendTurn(const std::shared_ptr<ChatTurn> &turn, const AttachmentParts &parts);
    void handleEvent(ChatTurn &turn, const ChatEvent &event);
    void endTurn(const std::shared_ptr<ChatTurn> &turn, const std::optional<ChatServiceError> &error,
                 std::optional<ReplyEnding> ending = std::nullopt);
    bool hasAnswer(const ChatTurn &turn) const;
    // The reasoning's time so far, in whole seconds (rounded).
    qint64 thinkingSeconds(const ChatTurn &turn) const;
    void startThinking(ChatTurn &turn);
    void scheduleThinkingTick(const QUuid &replyId);
    // The answer began or the turn ended: the reasoning's time is final.
    void endThinking(ChatTurn &turn);
    void releaseStream(ChatTurn &turn);
    void flush(ChatTurn &turn, bool force);
    void mergeUsage(ChatTurn &turn, const TokenUsage &reported);
    void persist();
    // The messages before `row` as the provider gets them.
    ChatMessages historyBefore(int row) const;
    // The open conversation's system prompt and parameters as the store holds them.
    ConversationSettings openSettings() const;

    MainLoopTiming m_timing;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork; // only with the parameterless constructor
    ChatService m_service;
    MessageListModel m_messages;
    QString m_input;
    bool m_isStreaming = false;
    QString m_errorText;
    QString m_errorDetails;
    // The user message of the failed attempt that retry() sends again.
    std::optional<QUuid> m_retryTarget;
    // User messages of this conversation's failed attempts, never sent again.
    QSet<QUuid> m_failedAttempts;
    std::shared_ptr<ChatTurn> m_streamTask;
    MainLoopTiming::TimePoint m_lastFlush;
    QPointer<ConversationStore> m_store;
    std::optional<QUuid> m_conversationID;
    std::optional<QUuid> m_editingID;
    const AttachmentMedia *media() const { return m_media ? m_media : AttachmentMedia::installed(); }
    const AttachmentMedia *m_media = nullptr;
    PendingAttachmentsModel m_attachments;
};
