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
    setError(text, {});
}

void ChatViewModel::setError(const QString &text, const QString &details)
{
    if (m_errorText == text && m_errorDetails == details)
        return;
    m_errorText = text;
    m_errorDetails = details;
    emit errorTextChanged();
}

void ChatViewModel::setRetryTarget(std::optional<QUuid> id)
{
    const bool could = canRetry();
    m_retryTarget = id;
    if (could != canRetry())
        emit canRetryChanged();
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
    const bool could = canRetry();
    m_isStreaming = streaming;
    emit isStreamingChanged();
    if (could != canRetry())
        emit canRetryChanged();
}

void ChatViewModel::activate(const std::optional<Conversation> &conversation)
{
    const std::optional<QUuid> remembered = m_conversationID;
    // Ends the turn while its conversation is still the open one, so what arrived is stored there.
    stop();

    m_conversationID = conversation ? std::optional(conversation->id) : std::nullopt;
    m_messages.setMessages(conversation ? conversation->messages : ChatMessages {});
    clearErrorText();
    setRetryTarget(std::nullopt);
    m_failedAttempts.clear();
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

    setInput({});
    startTurn(text, *provider);
}

void ChatViewModel::retry(const std::optional<Provider> &provider)
{
    if (!canRetry() || !provider)
        return;
    const int row = m_messages.rowOf(*m_retryTarget);
    const QString text = row >= 0 ? m_messages.messages().at(row).content : QString();
    if (row < 0 || !m_conversationID) {
        setRetryTarget(std::nullopt);
        return;
    }
    m_failedAttempts.remove(*m_retryTarget);
    m_messages.remove(*m_retryTarget);
    startTurn(text, *provider);
}

void ChatViewModel::startTurn(const QString &text, const Provider &provider)
{
    clearErrorText();
    setRetryTarget(std::nullopt);
    const ChatMessage question = ChatMessage::make(ChatRole::user, text);
    m_messages.append(question);
    persist();

    const ChatMessage reply = ChatMessage::make(ChatRole::assistant, {});
    m_messages.append(reply);
    setStreaming(true);
    m_lastFlush = m_timing.now();

    auto turn = std::make_shared<ChatTurn>();
    turn->provider = provider;
    turn->history = historyToSend(reply.id);
    turn->questionId = question.id;
    turn->replyId = reply.id;
    m_streamTask = turn;
    m_timing.runLater(0ms, [self = QPointer(this), turn] {
        if (self)
            self->openStream(turn);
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
        endTurn(turn, std::nullopt);
}

void ChatViewModel::openStream(const std::shared_ptr<ChatTurn> &turn)
{
    if (turn->ended)
        return;
    ChatStream *stream = m_service.stream(turn->provider, turn->history, this);
    turn->stream = stream;
    connect(stream, &ChatStream::eventReceived, this,
            [this, turn](const ChatEvent &event) { handleEvent(*turn, event); });
    connect(stream, &ChatStream::finished, this, [this, turn] { endTurn(turn, std::nullopt); });
    connect(stream, &ChatStream::failed, this, [this, turn](const ChatServiceError &error) { endTurn(turn, error); });
}

void ChatViewModel::handleEvent(ChatTurn &turn, const ChatEvent &event)
{
    if (turn.ended)
        return;
    switch (event.kind) {
    case ChatEvent::Kind::delta:
        turn.pendingText += event.text;
        flush(turn, false);
        break;
    case ChatEvent::Kind::usage:
        mergeUsage(turn.replyId, event.usage);
        break;
    }
}

// A turn never outlives its conversation (activate() stops it first), so the end always
// belongs to the conversation that is open.
void ChatViewModel::endTurn(const std::shared_ptr<ChatTurn> &turn, const std::optional<ChatServiceError> &error)
{
    if (turn->ended)
        return;
    turn->ended = true;
    releaseStream(*turn);
    if (m_streamTask == turn)
        m_streamTask.reset();

    flush(*turn, true);
    if (error) {
        const QString description = error->description();
        const bool bodyShortened = error->kind == ChatServiceError::Kind::http && !description.endsWith(error->payload);
        setError(description, bodyShortened ? error->payload : QString());
        const int row = m_messages.rowOf(turn->replyId);
        if (row >= 0 && m_messages.messages().at(row).content.isEmpty()) {
            m_messages.remove(turn->replyId);
            m_failedAttempts.insert(turn->questionId);
            setRetryTarget(turn->questionId);
        }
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
    if (turn.pendingText.isEmpty())
        return;
    const auto now = m_timing.now();
    if (!force && now - m_lastFlush < flushInterval)
        return;
    m_messages.appendContent(turn.replyId, turn.pendingText);
    turn.pendingText.clear();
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
        if (m_failedAttempts.contains(message.id))
            continue;
        history.append(message);
    }
    return history;
}
