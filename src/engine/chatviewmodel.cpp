/*
 * Runs the chat turns of the open conversation: a request goes out, the streamed answer fills one
 * assistant message, and the result is written to the store. The public actions change the message
 * list, then hand over to streamInto(), which records a ChatTurn and schedules startTurn(); that
 * prepares attachments on a worker thread when there are some, and sendTurn() connects the stream.
 * Stream events collect text in the turn and flush() moves it into the list, while endTurn()
 * settles how the reply ended. The turn is shared by the queued calls, and its ended flag makes
 * late ones harmless. History must be taken before the empty reply is appended, and pending text
 * must be flushed before the end is judged.
 */
#include "chatviewmodel.h"

#include "attachments/attachmentsending.h"
#include "model/atomicwrite.h"
#include "model/jsonread.h"
#include "model/messageversions.h"
#include "text/texttrim.h"

#include <QCoreApplication>
#include <QThreadPool>

using namespace std::chrono_literals;

namespace {

// A reply waiting for its text, named after the model its request will ask for.
ChatMessage emptyReply(const Provider &provider)
{
    ChatMessage reply = ChatMessage::make(ChatRole::assistant, {});
    reply.model = provider.model;
    return reply;
}

// A count that is missing on one side does not spoil the sum: 12 and none give 12, 12 and 30 give
// 42. Two missing counts stay missing rather than becoming 0, so an unreported count is not shown
// as a real one.
std::optional<qint64> addedCount(std::optional<qint64> a, std::optional<qint64> b)
{
    if (!a || !b)
        return a ? a : b;
    return *a + *b;
}

// A continued reply costs both requests.
TokenUsage addedUsage(const TokenUsage &a, const TokenUsage &b)
{
    return {addedCount(a.promptTokens, b.promptTokens), addedCount(a.completionTokens, b.completionTokens),
            addedCount(a.totalTokens, b.totalTokens)};
}

// QUuid turns malformed text into the null id, so bad text and a null id both come back as none
// and the callers need only one check.
std::optional<QUuid> idFromText(const QString &text)
{
    const QUuid id(text);
    return id.isNull() ? std::nullopt : std::optional(id);
}

} // namespace

// Members are built in the order the header declares them: m_timing before m_lastFlush, which
// reads it, and m_ownNetwork before m_service, which is given its pointer. Moving the declarations
// would break this.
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
        // Disconnected before it is cancelled, so that nothing emitted by the cancelling reaches
        // this object while it is being destroyed.
        m_streamTask->stream->disconnect(this);
        m_streamTask->stream->cancel();
        // Deleted at once and not with deleteLater(): the members, m_ownNetwork among them, are
        // destroyed as soon as this body ends.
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

// Text and details share one signal, so a change in either has to emit it; the same text with new
// details still counts as a change.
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
    // canRetry() also depends on m_isStreaming, so its value is compared before and after. A
    // target set while a turn still runs emits nothing here; setStreaming(false) then announces
    // it.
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
    // The other half of canRetry(): with a target set, going from streaming to idle turns it from
    // false to true without m_retryTarget changing.
    const bool could = canRetry();
    m_isStreaming = streaming;
    emit isStreamingChanged();
    if (could != canRetry())
        emit canRetryChanged();
}

void ChatViewModel::activate(const std::optional<Conversation> &conversation)
{
    // Kept for the comparison at the end: opening the same conversation again leaves the flush
    // clock alone, another one restarts it.
    const std::optional<QUuid> remembered = m_conversationID;
    // Ends the turn while its conversation is still the open one, so what arrived is stored there.
    stop();

    m_conversationID = conversation ? std::optional(conversation->id) : std::nullopt;
    m_messages.setMessages(conversation ? conversation->messages : ChatMessages {});
    setEditing(std::nullopt);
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
    // An empty text still passes when at least one attachment waits, so files can be sent without
    // words.
    const QString text = TextTrim::whitespaceAndNewlines(m_input);
    if ((text.isEmpty() && m_attachments.count() == 0) || m_isStreaming)
        return;
    if (!provider) {
        setErrorText(noProviderText());
        return;
    }
    if (!m_conversationID)
        return;

    // Input and attachments are cleared only after every check has passed, so a refused send
    // leaves the draft as it was.
    setInput({});
    Attachments attachments;
    for (const PendingAttachment &pending : m_attachments.items())
        attachments.append(pending.attachment);
    m_attachments.clear();
    ask(text, *provider, attachments);
}

std::optional<AttachmentStore> ChatViewModel::attachmentStore() const
{
    if (!m_store)
        return std::nullopt;
    return AttachmentStore::besideHistory(m_store->filePath());
}

// The variant holds either a file that was read or the text saying why it was not. The attachment
// store is dereferenced unchecked here, so callers must have made sure that there is one, as
// attachFiles() and attachImageData() do.
void ChatViewModel::attach(std::variant<PendingAttachment, QString> read, QStringList &problems)
{
    if (const QString *problem = std::get_if<QString>(&read)) {
        problems.append(*problem);
        return;
    }
    const PendingAttachment &pending = std::get<PendingAttachment>(read);
    // The bytes are stored before the entry joins the pending list, so a file that could not be
    // stored is reported and never goes with a message.
    if (const auto problem = AttachmentIntake::store({pending}, *attachmentStore())) {
        problems.append(*problem);
        return;
    }
    m_attachments.append(pending);
}

void ChatViewModel::attachFiles(const QList<QUrl> &files)
{
    if (!media() || !attachmentStore() || !m_conversationID)
        return;
    // Each file is handled on its own: of three files with one refused, the other two are still
    // attached and one problem line is shown.
    QStringList problems;
    for (const QUrl &file : files)
        attach(AttachmentIntake::fromFile(file.isLocalFile() ? file.toLocalFile() : file.toString(), *media()),
               problems);
    // With no problems the joined text is empty, which also clears an error left from before.
    setErrorText(problems.join(u'\n'));
}

void ChatViewModel::attachImageData(const QByteArray &encoded, const QString &name)
{
    if (!media() || !attachmentStore() || !m_conversationID || encoded.isEmpty())
        return;
    QStringList problems;
    attach(AttachmentIntake::fromBytes(name, encoded, *media()), problems);
    setErrorText(problems.join(u'\n'));
}

QUrl ChatViewModel::attachmentFolder() const
{
    const auto files = attachmentStore();
    return files ? QUrl::fromLocalFile(files->folder() + u'/') : QUrl();
}

bool ChatViewModel::hasAttachment(const QString &digest) const
{
    const auto files = attachmentStore();
    return files && files->contains(digest);
}

QString ChatViewModel::saveAttachmentCopy(const QString &digest, const QUrl &file) const
{
    const auto files = attachmentStore();
    const std::optional<QByteArray> bytes = files ? files->read(digest) : std::nullopt;
    if (!bytes)
        return tr("The attachment is missing.");
    if (const auto problem = AtomicWrite::write(file.toLocalFile(), *bytes, AtomicWrite::Access::privateWhenNew))
        return *problem;
    return {};
}

void ChatViewModel::removeAttachment(int row)
{
    m_attachments.removeAt(row);
}

void ChatViewModel::retry(const std::optional<Provider> &provider)
{
    if (!canRetry() || !provider || !m_conversationID)
        return;
    // Copied out first, because the next line empties m_retryTarget.
    const QUuid attempt = *m_retryTarget;
    setRetryTarget(std::nullopt);
    const int row = m_messages.rowOf(attempt);
    if (row < 0)
        return;
    // Text and attachments are taken before the message is removed below; ask() then builds a new
    // message with them, which is why the old id can leave m_failedAttempts too.
    const QString text = messages().at(row).content;
    const Attachments attachments = messages().at(row).attachments;
    m_failedAttempts.remove(attempt);
    m_messages.remove(attempt);
    ask(text, *provider, attachments);
}

void ChatViewModel::ask(const QString &text, const Provider &provider, const Attachments &attachments)
{
    clearErrorText();
    setRetryTarget(std::nullopt);
    ChatMessage question = ChatMessage::make(ChatRole::user, text);
    question.attachments = attachments;
    m_messages.append(question);
    // Stored while the question is the last message, so the store does not receive the still empty
    // reply until the turn ends.
    persist();

    const ChatMessage reply = emptyReply(provider);
    // Taken before the reply is appended, so it ends with the question: with four messages before
    // it the count is 5 and rows 0 to 4 are considered.
    const ChatMessages history = historyBefore(m_messages.count());
    m_messages.append(reply);
    streamInto(provider, reply.id, history);
    // Can be set this late because streamInto() only schedules startTurn(). endTurn() reads it to
    // decide whether a failure offers a retry.
    m_streamTask->questionId = question.id;
}

void ChatViewModel::streamInto(const Provider &provider, const QUuid &replyId, ChatMessages history)
{
    setRetryTarget(std::nullopt);
    setStreaming(true);
    // The flush interval counts from here, so text arriving within the first 50 ms waits for a
    // later piece, a thinking tick or the end.
    m_lastFlush = m_timing.now();

    auto turn = std::make_shared<ChatTurn>();
    turn->provider = provider;
    turn->history = std::move(history);
    // The settings are read once, so a change made to the conversation while the turn runs does
    // not affect its request.
    turn->settings = openSettings();
    turn->replyId = replyId;
    m_streamTask = turn;
    // The callback shares ownership of the turn but holds this object weakly. If stop() comes
    // first, the turn is already marked ended and startTurn() returns.
    m_timing.runLater(0ms, [self = QPointer(this), turn] {
        if (self)
            self->startTurn(turn);
    });
}

QString ChatViewModel::editingMessageId() const
{
    return m_editingID ? JsonRead::uuidString(*m_editingID) : QString();
}

void ChatViewModel::setEditing(std::optional<QUuid> id)
{
    if (m_editingID == id)
        return;
    m_editingID = id;
    emit editingMessageIdChanged();
}

void ChatViewModel::beginEdit(const QString &messageId)
{
    const std::optional<QUuid> id = idFromText(messageId);
    if (id && actionRow(*id, ChatRole::user, nullptr) >= 0)
        setEditing(id);
}

void ChatViewModel::cancelEdit()
{
    setEditing(std::nullopt);
}

// A null provider pointer means the action needs none, as in beginEdit(); a pointer to an empty
// optional means one is needed but not picked. That check comes last, so the error appears only
// when the action was otherwise possible.
int ChatViewModel::actionRow(const QUuid &messageId, ChatRole role, const std::optional<Provider> *provider)
{
    if (m_isStreaming || !m_conversationID)
        return -1;
    const int row = m_messages.rowOf(messageId);
    if (row < 0 || m_messages.messages().at(row).role != role)
        return -1;
    if (provider && !*provider) {
        setErrorText(noProviderText());
        return -1;
    }
    return row;
}

// The path is the whole transcript as it should become, but only rows from `row` on are exchanged:
// with row 2 and a path of five messages, the last three are put in.
void ChatViewModel::replaceFrom(int row, const ChatMessages &path)
{
    m_messages.replaceFrom(row, path.mid(row));
}

void ChatViewModel::regenerate(const QUuid &replyId, const std::optional<Provider> &provider)
{
    const int row = actionRow(replyId, ChatRole::assistant, &provider);
    if (row < 0)
        return;
    clearErrorText();
    setEditing(std::nullopt);
    const ChatMessage reply = emptyReply(*provider);
    replaceFrom(row, MessageVersions::branched(messages(), row, {reply}));
    // The rows before `row` were not touched by the replacement, so the history ends just before
    // the reply and leaves out the new empty one.
    streamInto(*provider, reply.id, historyBefore(row));
}

void ChatViewModel::regenerateWithSelectedProvider(const QString &replyId, ProviderStore *providers)
{
    if (const auto id = idFromText(replyId))
        regenerate(*id, providers ? providers->selected() : std::nullopt);
}

void ChatViewModel::resendEdited(const QUuid &messageId, const QString &text, const std::optional<Provider> &provider)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(text);
    if (trimmed.isEmpty())
        return;
    const int row = actionRow(messageId, ChatRole::user, &provider);
    if (row < 0)
        return;
    clearErrorText();
    setEditing(std::nullopt);
    // The edited text keeps the files the message was sent with.
    ChatMessage edited = ChatMessage::make(ChatRole::user, trimmed);
    edited.attachments = messages().at(row).attachments;
    const ChatMessage reply = emptyReply(*provider);
    replaceFrom(row, MessageVersions::branched(messages(), row, {edited}));
    // Written before the reply is appended, as in ask(), so the edited message is stored even
    // though its answer has yet to come.
    persist();
    const ChatMessages history = historyBefore(m_messages.count());
    m_messages.append(reply);
    streamInto(*provider, reply.id, history);
}

void ChatViewModel::resendEditedWithSelectedProvider(const QString &messageId, const QString &text,
                                                     ProviderStore *providers)
{
    if (const auto id = idFromText(messageId))
        resendEdited(*id, text, providers ? providers->selected() : std::nullopt);
}

void ChatViewModel::showVersion(const QUuid &messageId, qsizetype index)
{
    if (m_isStreaming)
        return;
    const int row = m_messages.rowOf(messageId);
    if (row < 0 || index < 0 || index >= MessageVersions::count(messages().at(row))
        || index == messages().at(row).versionIndex)
        return;
    setEditing(std::nullopt);
    replaceFrom(row, MessageVersions::shown(messages(), row, index));
    persist();
}

// No range check is needed here: on the first version a step of -1 gives index -1, which
// showVersion() ignores, and so it does with a step past the last.
void ChatViewModel::pageVersion(const QString &messageId, int step)
{
    const std::optional<QUuid> id = idFromText(messageId);
    const int row = id ? m_messages.rowOf(*id) : -1;
    if (row >= 0)
        showVersion(*id, messages().at(row).versionIndex + step);
}

void ChatViewModel::continueReply(const QUuid &replyId, const std::optional<Provider> &provider)
{
    const int row = actionRow(replyId, ChatRole::assistant, &provider);
    if (row < 0 || messages().at(row).ending != ReplyEnding::length)
        return;
    clearErrorText();
    setEditing(std::nullopt);
    // The length mark is removed while more text streams. It returns if the provider cuts the
    // reply again, or if the turn fails without bringing anything.
    m_messages.setEnding(replyId, std::nullopt);
    // One row further than regenerate() takes, so the unfinished reply itself is the last message
    // and the provider goes on from it.
    ChatMessages history = historyBefore(row + 1);
    // The Anthropic wire refuses a final assistant turn that ends in white space.
    if (provider->wire == ProviderWire::anthropic && !history.isEmpty() && history.last().id == replyId) {
        // Only the copy that is sent gets shorter; the transcript keeps its white space. "Hello"
        // followed by a space and a line feed has 7 characters and is cut to 5.
        QString &text = history.last().content;
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
    }
    // Read before the turn starts, since mergeUsage() overwrites the usage kept in the reply.
    const std::optional<TokenUsage> earlier = messages().at(row).usage;
    streamInto(*provider, replyId, std::move(history));
    m_streamTask->earlierUsage = earlier;
    // Measured on the transcript, not on the trimmed copy, because endTurn() compares it with the
    // transcript's length to see whether anything was added.
    m_streamTask->continuedFrom = messages().at(row).content.size();
    // Nor does it take a started answer while thinking is asked for: the rest comes without.
    if (provider->wire == ProviderWire::anthropic)
        m_streamTask->settings.parameters.thinkingBudget.reset();
}

void ChatViewModel::continueWithSelectedProvider(const QString &replyId, ProviderStore *providers)
{
    if (const auto id = idFromText(replyId))
        continueReply(*id, providers ? providers->selected() : std::nullopt);
}

std::optional<QUuid> ChatViewModel::forkFrom(const QUuid &messageId)
{
    const int row = m_messages.rowOf(messageId);
    if (!m_store || !m_conversationID || row < 0)
        return std::nullopt;
    // Stays empty when the store has no such conversation; the fork is then made without a
    // provider.
    std::optional<QUuid> providerID;
    if (const auto conversation = m_store->conversation(*m_conversationID))
        providerID = conversation->providerID;
    Conversation fork = Conversation::make(providerID, Timestamp::now());
    fork.messages = MessageVersions::plainCopy(messages(), row);
    fork.title = Conversation::derivedTitle(fork.messages).value_or(Conversation::newChatTitle);
    const ConversationSettings settings = openSettings();
    fork.systemPrompt = settings.systemPrompt;
    fork.parameters = settings.parameters;
    // Whole before it is selected, so the window opens it with its messages.
    m_store->merge({fork});
    m_store->setSelectedID(fork.id);
    return fork.id;
}

void ChatViewModel::forkFromMessage(const QString &messageId)
{
    if (const auto id = idFromText(messageId))
        forkFrom(*id);
}

void ChatViewModel::sendWithSelectedProvider(ProviderStore *providers)
{
    send(providers ? providers->selected() : std::nullopt);
}

void ChatViewModel::stop()
{
    // The turn is taken out of m_streamTask before any signal goes out, so a handler that calls
    // stop() again finds no turn, and a pending thinking tick finds nothing to update.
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
    // The turn may have been stopped between being scheduled and this call; no request is made
    // then.
    if (turn->ended)
        return;
    // Without attachments the request goes out directly, with no detour through the thread pool.
    if (AttachmentSending::referencedDigests(turn->history).isEmpty()) {
        sendTurn(turn, {});
        return;
    }
    const std::optional<AttachmentStore> files = attachmentStore();
    const AttachmentMedia *decoding = media();
    if (!files || !decoding) {
        endTurn(turn, ChatServiceError::refused(tr("Attachments cannot be sent from here.")));
        return;
    }
    // Reading and scaling the images takes a while: away from the window's thread, and a turn
    // stopped meanwhile ignores the result.
    QThreadPool::globalInstance()->start(
        [self = QPointer(this), turn, history = turn->history, files = *files, decoding] {
            // The worker uses its own copies of the history and the store, but the decoder through
            // a bare pointer, so that object has to live until the job is done.
            auto made = AttachmentSending::parts(history, files, *decoding);
            // Posted to the application object rather than to this one, which may be destroyed
            // while the worker runs. The weak pointer is looked at only back on the main thread.
            QMetaObject::invokeMethod(
                qApp,
                [self, turn, made = std::move(made)]() mutable {
                    if (!self || turn->ended)
                        return;
                    if (const QString *problem = std::get_if<QString>(&made))
                        self->endTurn(turn, ChatServiceError::refused(*problem));
                    else
                        self->sendTurn(turn, std::get<AttachmentParts>(std::move(made)));
                },
                Qt::QueuedConnection);
        });
}

void ChatViewModel::sendTurn(const std::shared_ptr<ChatTurn> &turn, const AttachmentParts &parts)
{
    ChatStream *stream = m_service.stream(turn->provider, turn->history, turn->settings, parts, this);
    turn->stream = stream;
    connect(stream, &ChatStream::eventReceived, this,
            [this, turn](const ChatEvent &event) { handleEvent(*turn, event); });
    connect(stream, &ChatStream::finished, this, [this, turn, stream] {
        // A cut body ends as interrupted but without an error text. Otherwise no ending is passed,
        // which leaves a length mark set earlier by cutForLength in place.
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
        // An empty delta does not count as the start of the answer, so the thinking time goes on.
        if (turn.thinking && !event.text.isEmpty())
            endThinking(turn);
        turn.pendingText += event.text;
        flush(turn, false);
        break;
    case ChatEvent::Kind::reasoning:
        // The clock starts only before any answer text, whether that text is still pending here or
        // already in the reply, as in a continued one. Later reasoning is still added, but does
        // not restart it.
        if (!turn.thinkingSince && turn.pendingText.isEmpty() && !hasAnswer(turn))
            startThinking(turn);
        turn.pendingReasoning += event.text;
        flush(turn, false);
        break;
    case ChatEvent::Kind::signature:
        // Signatures skip the pending buffers and go into the reply at once, so the flush interval
        // does not hold them back.
        m_messages.appendSignature(turn.replyId, event.text);
        break;
    case ChatEvent::Kind::redactedThinking:
        if (!turn.thinkingSince && !hasAnswer(turn))
            startThinking(turn);
        m_messages.appendRedactedThinking(turn.replyId, event.text);
        break;
    case ChatEvent::Kind::usage:
        mergeUsage(turn, event.usage);
        break;
    case ChatEvent::Kind::cutForLength:
        m_messages.setEnding(turn.replyId, ReplyEnding::length);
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
    // duration_cast drops the fraction, so adding half a second first rounds to the nearest: 1.4 s
    // becomes 1.9 and gives 1, 1.5 s becomes 2.0 and gives 2.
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
        // The chain of ticks ends by itself: once the turn is gone, another reply streams or the
        // thinking is over, no further tick is scheduled.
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
        // Appended directly and not through flush(), which could hold it back until the interval
        // has passed.
        m_messages.appendReasoning(turn.replyId, turn.pendingReasoning);
        turn.pendingReasoning.clear();
    }
    // At least one second is shown for finished thinking: 0.3 s would round to 0 and becomes 1.
    m_messages.setThinking(turn.replyId, std::max<qint64>(1, thinkingSeconds(turn)), false);
}

// A turn never outlives its conversation (activate() stops it first), so the end always
// belongs to the conversation that is open.
void ChatViewModel::endTurn(const std::shared_ptr<ChatTurn> &turn, const std::optional<ChatServiceError> &error,
                            std::optional<ReplyEnding> ending)
{
    if (turn->ended)
        return;
    // Set before anything below can emit a signal, so a second end of the same turn, from the
    // stream or from a queued call, does nothing.
    turn->ended = true;
    releaseStream(*turn);
    if (m_streamTask == turn)
        m_streamTask.reset();

    endThinking(*turn);
    // Forced, so the checks below on whether the reply is empty or has grown see all the text that
    // arrived.
    flush(*turn, true);
    if (ending)
        m_messages.setEnding(turn->replyId, ending);
    if (error) {
        const QString description = error->description();
        // When the description already ends with the whole payload there is nothing more to show,
        // and the details stay empty.
        const bool bodyShortened = error->kind == ChatServiceError::Kind::http && !description.endsWith(error->payload);
        setError(description, bodyShortened ? error->payload : QString());
        const int row = m_messages.rowOf(turn->replyId);
        // Only answer text counts here: a failed reply that holds nothing but reasoning is treated
        // as empty and dropped.
        if (row >= 0 && m_messages.messages().at(row).content.isEmpty()) {
            // A failed new version goes, and the one shown before it comes back.
            if (messages().at(row).otherVersions.isEmpty())
                m_messages.remove(turn->replyId);
            else
                replaceFrom(row, MessageVersions::dropped(messages(), row));
            // Only ask() sets the question id, so a failed regeneration, edit or continuation
            // offers no retry.
            if (!turn->questionId.isNull()) {
                m_failedAttempts.insert(turn->questionId);
                setRetryTarget(turn->questionId);
            }
        } else if (row >= 0 && turn->continuedFrom == messages().at(row).content.size()) {
            // A continuation that brought nothing leaves the reply as it was, ready to continue.
            m_messages.setEnding(turn->replyId, ReplyEnding::length);
        } else if (row >= 0) {
            // Part of the reply came: it stays, marked as cut short.
            m_messages.setEnding(turn->replyId,
                                 error->kind == ChatServiceError::Kind::transport ? ReplyEnding::interrupted
                                                                                  : ReplyEnding::failed);
        }
    }
    setStreaming(false);
    // Stored before the two signals, so their handlers find the finished messages in the store.
    persist();
    emit streamEnd();
    emit turnEnded();
}

QString ChatViewModel::lastReplyText() const
{
    // Searched from the end, passing over replies without text, such as one stopped before its
    // answer began.
    for (auto it = messages().crbegin(); it != messages().crend(); ++it) {
        if (it->role == ChatRole::assistant && !it->content.isEmpty())
            return it->content;
    }
    return {};
}

void ChatViewModel::releaseStream(ChatTurn &turn)
{
    if (!turn.stream)
        return;
    turn.stream->disconnect(this);
    turn.stream->cancel();
    // Deleted later and not at once, because this can run inside a signal of the stream itself,
    // through endTurn(). Clearing the pointer then makes a second release do nothing.
    turn.stream->deleteLater();
    turn.stream = nullptr;
}

void ChatViewModel::flush(ChatTurn &turn, bool force)
{
    if (turn.pendingText.isEmpty() && turn.pendingReasoning.isEmpty())
        return;
    const auto now = m_timing.now();
    // With the last flush at 1000 ms, a piece at 1030 ms waits and one at 1050 ms goes out along
    // with it. A forced flush ignores the interval.
    if (!force && now - m_lastFlush < flushInterval)
        return;
    // Reasoning is added before text, so when both wait the reply receives them in the order they
    // belong.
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

void ChatViewModel::mergeUsage(ChatTurn &turn, const TokenUsage &reported)
{
    // This turn's counts are kept apart from the earlier ones, so repeated reports do not add
    // those twice: with 100 earlier, a turn standing at 20 shows 120, and later at 50 shows 150.
    turn.usage = turn.usage.mergedWith(reported);
    m_messages.setUsage(turn.replyId, turn.earlierUsage ? addedUsage(*turn.earlierUsage, turn.usage) : turn.usage);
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
    if (const auto conversation = m_store->conversation(*m_conversationID))
        return conversation->settings();
    return {};
}

ChatMessages ChatViewModel::historyBefore(int row) const
{
    // An assistant message left empty by a stop stays in the transcript, but the Anthropic wire
    // rejects empty content, which would break every later turn of the conversation.
    ChatMessages history;
    // The row is capped at the list's size because first() must not be asked for more messages
    // than there are.
    for (const ChatMessage &message : messages().first(std::min<qsizetype>(row, messages().size()))) {
        if (message.role == ChatRole::assistant && message.content.isEmpty())
            continue;
        if (m_failedAttempts.contains(message.id))
            continue;
        ChatMessage sent = message;
        // The provider gets only the version that is shown. The others are removed from a copy, so
        // the transcript keeps them.
        sent.otherVersions.clear();
        history.append(std::move(sent));
    }
    return history;
}
