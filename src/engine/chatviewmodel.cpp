#include "chatviewmodel.h"

#include "text/texttrim.h"

using namespace std::chrono_literals;

ChatViewModel::ChatViewModel(QObject *parent)
    : QObject(parent)
    , m_timing(MainLoopTiming::system())
    , m_ownNetwork(std::make_unique<QNetworkAccessManager>())
    , m_service(m_ownNetwork.get())
    , m_lastFlush(m_timing.now())
{ }

ChatViewModel::ChatViewModel(QNetworkAccessManager *network, MainLoopTiming timing, QObject *parent)
    : QObject(parent)
    , m_timing(std::move(timing))
    , m_service(network)
    , m_lastFlush(m_timing.now())
{ }

ChatViewModel::~ChatViewModel()
{
    // The reply must not outlive the network manager it reads from, nor call back into us.
    if (m_streamTask && m_streamTask->stream) {
        m_streamTask->stream->disconnect(this);
        m_streamTask->stream->cancel();
        delete m_streamTask->stream;
    }
}

void ChatViewModel::setInput(const QString &input)
{
    if (m_input == input)
        return;
    m_input = input;
    emit inputChanged();
}

void ChatViewModel::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

void ChatViewModel::setStore(ConversationStore *store)
{
    if (m_store == store)
        return;
    m_store = store;
    emit storeChanged();
}

void ChatViewModel::setStreaming(bool streaming)
{
    if (m_isStreaming == streaming)
        return;
    m_isStreaming = streaming;
    emit isStreamingChanged();
}

void ChatViewModel::activate(const std::optional<Conversation> &conversation)
{
    const std::optional<QUuid> remembered = m_conversationID;
    // Ends the turn while its conversation is still the open one, so what arrived is stored there.
    stop();

    m_conversationID = conversation ? std::optional(conversation->id) : std::nullopt;
    m_messages.setMessages(conversation ? conversation->messages : ChatMessages {});
    clearErrorText();
    if (m_conversationID != remembered)
        m_lastFlush = m_timing.now();
}

void ChatViewModel::activateSelected()
{
    activate(m_store ? m_store->selected() : std::nullopt);
}

void ChatViewModel::send(const std::optional<Provider> &provider)
{
    const QString text = TextTrim::whitespaceAndNewlines(m_input);
    if (text.isEmpty() || m_isStreaming)
        return;
    if (!provider) {
        setErrorText(noProviderText());
        return;
    }
    if (!m_conversationID)
        return;

    clearErrorText();
    m_messages.append(ChatMessage::make(ChatRole::user, text));
    setInput({});
    persist();

    const ChatMessage reply = ChatMessage::make(ChatRole::assistant, {});
    m_messages.append(reply);
    setStreaming(true);
    m_lastFlush = m_timing.now();

    auto turn = std::make_shared<ChatTurn>();
    turn->provider = *provider;
    turn->history = historyToSend(reply.id);
    turn->settings = openSettings();
    turn->replyId = reply.id;
    m_streamTask = turn;
    m_timing.runLater(0ms, [self = QPointer(this), turn] {
        if (self)
            self->startTurn(turn);
    });
}

void ChatViewModel::sendWithSelectedProvider(ProviderStore *providers)
{
    send(providers ? providers->selected() : std::nullopt);
}

void ChatViewModel::stop()
{
    const std::shared_ptr<ChatTurn> turn = std::exchange(m_streamTask, nullptr);
    if (turn)
        releaseStream(*turn);
    setStreaming(false);
    emit streamEnd();
    // The stopped turn's own end: what arrived so far is added and stored.
    if (turn)
        endTurn(turn, std::nullopt, ReplyEnding::stopped);
}

void ChatViewModel::startTurn(const std::shared_ptr<ChatTurn> &turn)
{
    if (turn->ended)
        return;
    ChatStream *stream = m_service.stream(turn->provider, turn->history, turn->settings, this);
    turn->stream = stream;
    connect(stream, &ChatStream::eventReceived, this,
            [this, turn](const ChatEvent &event) { handleEvent(*turn, event); });
    connect(stream, &ChatStream::finished, this, [this, turn, stream] {
        endTurn(turn, std::nullopt, stream->isCut() ? std::optional(ReplyEnding::interrupted) : std::nullopt);
    });
    connect(stream, &ChatStream::failed, this, [this, turn](const ChatServiceError &error) { endTurn(turn, error); });
}

void ChatViewModel::handleEvent(ChatTurn &turn, const ChatEvent &event)
{
    if (turn.ended)
        return;
    switch (event.kind) {
    case ChatEvent::Kind::delta:
        if (turn.thinking && !event.text.isEmpty())
            endThinking(turn);
        turn.pendingText += event.text;
        flush(turn, false);
        break;
    case ChatEvent::Kind::reasoning:
        if (!turn.thinkingSince && turn.pendingText.isEmpty() && !hasAnswer(turn))
            startThinking(turn);
        turn.pendingReasoning += event.text;
        flush(turn, false);
        break;
    case ChatEvent::Kind::signature:
        m_messages.appendSignature(turn.replyId, event.text);
        break;
    case ChatEvent::Kind::redactedThinking:
        if (!turn.thinkingSince && !hasAnswer(turn))
            startThinking(turn);
        m_messages.appendRedactedThinking(turn.replyId, event.text);
        break;
    case ChatEvent::Kind::usage:
        mergeUsage(turn.replyId, event.usage);
        break;
    }
}

bool ChatViewModel::hasAnswer(const ChatTurn &turn) const
{
    const int row = m_messages.rowOf(turn.replyId);
    return row >= 0 && !m_messages.messages().at(row).content.isEmpty();
}

qint64 ChatViewModel::thinkingSeconds(const ChatTurn &turn) const
{
    using namespace std::chrono;
    const auto elapsed = turn.thinkingSince ? m_timing.now() - *turn.thinkingSince : MainLoopTiming::Clock::duration();
    return duration_cast<seconds>(elapsed + 500ms).count();
}

void ChatViewModel::startThinking(ChatTurn &turn)
{
    turn.thinkingSince = m_timing.now();
    turn.thinking = true;
    m_messages.setThinking(turn.replyId, 0, true);
    scheduleThinkingTick(turn.replyId);
}

void ChatViewModel::scheduleThinkingTick(const QUuid &replyId)
{
    // Only the seconds shown move on; the turn it was scheduled for may be gone by then.
    m_timing.runLater(1s, [self = QPointer(this), replyId] {
        if (!self || !self->m_streamTask || self->m_streamTask->replyId != replyId || !self->m_streamTask->thinking)
            return;
        // Reasoning that waited for a later piece shows now, though none may come for a while.
        self->flush(*self->m_streamTask, false);
        self->m_messages.setThinking(replyId, self->thinkingSeconds(*self->m_streamTask), true);
        self->scheduleThinkingTick(replyId);
    });
}

void ChatViewModel::endThinking(ChatTurn &turn)
{
    if (!turn.thinking)
        return;
    turn.thinking = false;
    // Reasoning still pending belongs before the answer and goes out now.
    if (!turn.pendingReasoning.isEmpty()) {
        m_messages.appendReasoning(turn.replyId, turn.pendingReasoning);
        turn.pendingReasoning.clear();
    }
    m_messages.setThinking(turn.replyId, std::max<qint64>(1, thinkingSeconds(turn)), false);
}

// A turn never outlives its conversation (activate() stops it first), so the end always
// belongs to the conversation that is open.
void ChatViewModel::endTurn(const std::shared_ptr<ChatTurn> &turn, const std::optional<ChatServiceError> &error,
                            std::optional<ReplyEnding> ending)
{
    if (turn->ended)
        return;
    turn->ended = true;
    releaseStream(*turn);
    if (m_streamTask == turn)
        m_streamTask.reset();

    endThinking(*turn);
    flush(*turn, true);
    if (ending)
        m_messages.setEnding(turn->replyId, ending);
    if (error) {
        setErrorText(error->description());
        const int row = m_messages.rowOf(turn->replyId);
        const ChatMessage *reply = row >= 0 ? &m_messages.messages().at(row) : nullptr;
        if (reply && reply->content.isEmpty() && reply->reasoning.isEmpty())
            m_messages.remove(turn->replyId);
        else if (reply)
            m_messages.setEnding(turn->replyId,
                                 error->kind == ChatServiceError::Kind::transport ? ReplyEnding::interrupted
                                                                                  : ReplyEnding::failed);
    }
    setStreaming(false);
    persist();
    emit streamEnd();
}

void ChatViewModel::releaseStream(ChatTurn &turn)
{
    if (!turn.stream)
        return;
    turn.stream->disconnect(this);
    turn.stream->cancel();
    turn.stream->deleteLater();
    turn.stream = nullptr;
}

void ChatViewModel::flush(ChatTurn &turn, bool force)
{
    if (turn.pendingText.isEmpty() && turn.pendingReasoning.isEmpty())
        return;
    const auto now = m_timing.now();
    if (!force && now - m_lastFlush < flushInterval)
        return;
    if (!turn.pendingReasoning.isEmpty()) {
        m_messages.appendReasoning(turn.replyId, turn.pendingReasoning);
        turn.pendingReasoning.clear();
        if (turn.thinking)
            m_messages.setThinking(turn.replyId, thinkingSeconds(turn), true);
    }
    if (!turn.pendingText.isEmpty()) {
        m_messages.appendContent(turn.replyId, turn.pendingText);
        turn.pendingText.clear();
    }
    m_lastFlush = now;
}

void ChatViewModel::mergeUsage(const QUuid &id, const TokenUsage &reported)
{
    const int row = m_messages.rowOf(id);
    if (row < 0)
        return;
    m_messages.setUsage(id, m_messages.messages().at(row).usage.value_or(TokenUsage {}).mergedWith(reported));
}

void ChatViewModel::persist()
{
    if (m_conversationID && m_store)
        m_store->updateMessages(*m_conversationID, messages());
}

ConversationSettings ChatViewModel::openSettings() const
{
    if (!m_store || !m_conversationID)
        return {};
    for (const Conversation &conversation : m_store->conversations()) {
        if (conversation.id == *m_conversationID)
            return conversation.settings();
    }
    return {};
}

ChatMessages ChatViewModel::historyToSend(const QUuid &replyId) const
{
    // An assistant message left empty by a stop stays in the transcript, but the Anthropic wire
    // rejects empty content, which would break every later turn of the conversation.
    ChatMessages history;
    for (const ChatMessage &message : messages()) {
        if (message.id == replyId)
            continue;
        if (message.role == ChatRole::assistant && message.content.isEmpty())
            continue;
        history.append(message);
    }
    return history;
}
