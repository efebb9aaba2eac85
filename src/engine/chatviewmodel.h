#pragma once

#include "chatturn.h"
#include "mainlooptiming.h"
#include "messagelistmodel.h"
#include "model/conversation.h"
#include "model/conversationstore.h"
#include "model/provider.h"
#include "model/providerstore.h"
#include "services/chatservice.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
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
    Q_PROPERTY(ConversationStore *store READ store WRITE setStore NOTIFY storeChanged)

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
    ConversationStore *store() const { return m_store; }
    void setStore(ConversationStore *store);
    std::optional<QUuid> conversationID() const { return m_conversationID; }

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

signals:
    void inputChanged();
    void isStreamingChanged();
    void errorTextChanged();
    void storeChanged();
    // A turn ended or was stopped (also on every activation).
    void streamEnd();

private:
    void setStreaming(bool streaming);
    void startTurn(const std::shared_ptr<ChatTurn> &turn);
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
    void mergeUsage(const QUuid &id, const TokenUsage &reported);
    void persist();
    ChatMessages historyToSend(const QUuid &replyId) const;
    // The open conversation's system prompt and parameters as the store holds them.
    ConversationSettings openSettings() const;

    MainLoopTiming m_timing;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork; // only with the parameterless constructor
    ChatService m_service;
    MessageListModel m_messages;
    QString m_input;
    bool m_isStreaming = false;
    QString m_errorText;
    std::shared_ptr<ChatTurn> m_streamTask;
    MainLoopTiming::TimePoint m_lastFlush;
    QPointer<ConversationStore> m_store;
    std::optional<QUuid> m_conversationID;
};
