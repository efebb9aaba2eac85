/*
 * Joins the view model, scroll follower, header and sidebar of a window to the stores given from
 * outside. The constructor builds these parts and links their signals to spoken announcements and
 * the send state; setStore() and setChats() attach the stores and derive title, banner and notice
 * from them. onShown() then opens the selected conversation and starts following selection
 * changes. Actions that alter the transcript first open a content change on the scroll follower
 * and hand its token back afterwards, so that scrolling settles once the new content is in.
 */
#include "contentcontroller.h"

#include "engine/chatviewmodel.h"
#include "engine/scrollcontroller.h"
#include "export/filechooser.h"
#include "headercontroller.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "sidebarcontroller.h"
#include "text/displaytext.h"
#include "text/texttrim.h"

#include <QNetworkAccessManager>

ContentController::ContentController(QObject *parent)
    : ContentController(nullptr, MainLoopTiming::system(), parent)
{ }

// A manager passed in stays the caller's and has to outlive this object; with null, one is created
// and owned here. The view model and the header share whichever it is.
ContentController::ContentController(QNetworkAccessManager *network, MainLoopTiming timing, QObject *parent)
    : QObject(parent)
    , m_ownNetwork(network ? nullptr : std::make_unique<QNetworkAccessManager>())
    , m_timing(timing)
{
    QNetworkAccessManager *manager = network ? network : m_ownNetwork.get();
    m_chat = new ChatViewModel(manager, timing, this);
    m_scroll = new ScrollController(timing, this);
    m_header = new HeaderController(m_chat, manager, this);
    m_sidebar = new SidebarController(timing, this);
    connect(m_chat, &ChatViewModel::inputChanged, this, &ContentController::canSendChanged);
    connect(m_chat->attachments(), &PendingAttachmentsModel::countChanged, this, &ContentController::canSendChanged);
    // Said once when a reply ends, never per piece of text that arrives.
    connect(m_chat, &ChatViewModel::turnEnded, this, [this] {
        // A turn that ended in an error is announced through errorTextChanged instead, so it isn't
        // also called an ended reply.
        if (!m_chat->errorText().isEmpty())
            return;
        // A reply of 1200 characters is announced with its first 500; an empty one gets the plain
        // sentence.
        const QString reply = m_chat->lastReplyText();
        emit announcement(reply.isEmpty() ? tr("Reply ended.")
                                          : tr("Reply ended: %1").arg(reply.left(announcedReplyLength)));
    });
    connect(m_chat, &ChatViewModel::errorTextChanged, this, [this] { announceError(m_chat->errorText()); });
    connect(m_header, &HeaderController::noticeChanged, this, [this] {
        if (m_header->noticeIsError())
            announceError(m_header->notice());
    });
}

// The error signals also fire when a text is cleared, and an empty text has nothing to say.
void ContentController::announceError(const QString &text)
{
    if (!text.isEmpty())
        emit announcement(text);
}

void ContentController::focusComposer()
{
    // The property alone would not do: when it is already true, setting it emits nothing, while
    // the request signal goes out on each call.
    setIsInputFocused(true);
    emit composerFocusRequested();
}

// The view model and the follower are children; they go before the network manager they use.
ContentController::~ContentController()
{
    // Members are destroyed before QObject deletes the children, so an owned network manager would
    // go first if these two were left to the parent. The header goes before the view model because
    // it was constructed with it.
    delete m_header;
    delete m_chat;
}

void ContentController::setStore(ProviderStore *store)
{
    if (store == m_store)
        return;
    // Drops only the links to this object; other listeners of the old store keep theirs. The
    // pointer is a QPointer, so a store already destroyed reads as null and is skipped.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store)
        connect(store, &ProviderStore::providersChanged, this, &ContentController::hasProvidersChanged);
    m_header->setStore(store);
    emit storeChanged();
    // Whether there are providers depends on the store, so a swap can change the answer without
    // the new store signalling anything.
    emit hasProvidersChanged();
}

void ContentController::setChats(ConversationStore *chats)
{
    if (chats == m_chats)
        return;
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_chats = chats;
    if (chats) {
        connect(chats, &ConversationStore::selectedIDChanged, this, &ContentController::windowTitleChanged);
        connect(chats, &ConversationStore::conversationsChanged, this, &ContentController::windowTitleChanged);
        // The window's store reads the history after the window is up.
        connect(chats, &ConversationStore::loaded, this, &ContentController::updateHistoryNotice);
    }
    emit windowTitleChanged();
    m_header->setChats(chats);
    m_sidebar->setChats(chats);
    // Harmless on the first call: a default-constructed connection is simply not found.
    disconnect(m_saveProblemConnection);
    if (chats)
        m_saveProblemConnection
            = connect(chats, &ConversationStore::saveProblemChanged, this, &ContentController::storeSaveProblemChanged);
    // Reset before the new store's problem is read, since a dismissal made for the old store must
    // not hide it.
    m_saveProblemDismissed = false;
    storeSaveProblemChanged();
    // Read at once as well as on loaded, because the store may have finished loading before it was
    // set here.
    updateHistoryNotice();
    emit chatsChanged();
}

// Without a store or a path the text is empty, which also withdraws a notice left by the previous
// store.
void ContentController::updateHistoryNotice()
{
    const QString movedAside = m_chats ? m_chats->movedAsidePath() : QString();
    const QString notice = movedAside.isEmpty()
        ? QString()
        : tr("Your conversation history could not be read and was kept as %1.").arg(movedAside);
    if (notice == m_historyNotice)
        return;
    m_historyNotice = notice;
    emit historyNoticeChanged();
}

QString ContentController::windowTitle() const
{
    const auto open = m_chats ? m_chats->selected() : std::nullopt;
    if (!open)
        return tr("Orvane");
    //: The main window's title: the open conversation's title, then the program's name.
    return tr("%1 — Orvane").arg(DisplayText::printable(open->title));
}

void ContentController::dismissHistoryNotice()
{
    if (m_historyNotice.isEmpty())
        return;
    m_historyNotice.clear();
    emit historyNoticeChanged();
}

void ContentController::storeSaveProblemChanged()
{
    // While a banner is up, a changed reason replaces its text. After a dismissal, further reasons
    // are ignored until the store reports an empty problem.
    const QString problem = m_chats ? m_chats->saveProblem() : QString();
    if (problem.isEmpty()) {
        // The streak is over: the next failure is news again.
        m_saveProblemDismissed = false;
        setSaveProblem(QString());
    } else if (!m_saveProblemDismissed) {
        setSaveProblem(
            QStringLiteral("Your conversations could not be saved to %1: %2").arg(m_chats->filePath(), problem));
    }
}

void ContentController::dismissSaveProblem()
{
    // With no banner up the flag stays unset; otherwise a stray call would silence the next
    // failure.
    if (m_saveProblem.isEmpty())
        return;
    m_saveProblemDismissed = true;
    setSaveProblem(QString());
}

void ContentController::setSaveProblem(const QString &text)
{
    if (text == m_saveProblem)
        return;
    m_saveProblem = text;
    emit saveProblemChanged();
}

void ContentController::setFileChooser(FileChooser *chooser)
{
    if (chooser == m_fileChooser)
        return;
    m_fileChooser = chooser;
    m_header->setFileChooser(chooser);
    emit fileChooserChanged();
}

bool ContentController::hasProviders() const
{
    return m_store && !m_store->providers().isEmpty();
}

void ContentController::setIsInputFocused(bool focused)
{
    if (focused == m_isInputFocused)
        return;
    m_isInputFocused = focused;
    emit isInputFocusedChanged();
}

bool ContentController::canSend() const
{
    // An attachment is enough on its own: an input of two spaces gives false with no attachments
    // and true with one.
    return !TextTrim::whitespaceAndNewlines(m_chat->input()).isEmpty() || m_chat->attachments()->count() > 0;
}

void ContentController::onShown()
{
    // Takes effect once. A call without a conversation store leaves the flag unset, so a later
    // call can still do the work.
    if (m_shown || !m_chats)
        return;
    m_shown = true;
    m_chat->setStore(m_chats);
    m_chat->activate(m_chats->selected());
    // The follower is a child of this controller, so the connection ends with it.
    connect(m_chat, &ChatViewModel::streamEnd, m_scroll, &ScrollController::followStreamEnd);
    // Linked after the first conversation is open, so the initial selection is not treated as a
    // switch with its scrolling and focus change.
    connect(m_chats, &ConversationStore::selectedIDChanged, this, &ContentController::selectionChanged);
    connect(m_chats, &ConversationStore::selectedChangedElsewhere, this, &ContentController::openChangedElsewhere);
}

void ContentController::openChangedElsewhere()
{
    // Not while a reply streams or a message is being edited: this window's turn wins then.
    if (m_chat->isStreaming() || !m_chat->editingMessageId().isEmpty())
        return;
    const qint64 token = m_scroll->beginContentChange();
    m_chat->activate(m_chats->selected());
    m_scroll->followConversationSwitch(token);
}

// The token ties the scroll to the content change opened before the old transcript is replaced.
void ContentController::selectionChanged()
{
    const qint64 token = m_scroll->beginContentChange();
    m_chat->activate(m_chats->selected());
    m_scroll->followConversationSwitch(token);
    // Someone moving through the list with the keys stays in it.
    m_timing.runLater(focusDelay, [self = QPointer<ContentController>(this)] {
        if (self && !self->m_sidebar->listFocused())
            self->setIsInputFocused(true);
    });
}

void ContentController::newChat()
{
    if (m_chats)
        startChat();
}

void ContentController::newChatInFolder(const QString &folderID, const QString &systemPrompt)
{
    if (!m_chats)
        return;
    startChat();
    // Read after startChat(), so these settings already include the provider's defaults. Only the
    // system prompt is replaced below; a default temperature, for instance, survives.
    const auto chat = m_chats->selected();
    if (!chat)
        return;
    m_chats->setFolder(chat->id, JsonRead::parseUuid(folderID));
    if (!systemPrompt.isEmpty()) {
        ConversationSettings settings = chat->settings();
        settings.systemPrompt = systemPrompt;
        m_chats->setSettings(chat->id, settings);
    }
}

// Callers check that m_chats is set. Without a provider store the conversation is created unbound
// and keeps the settings newChat() gave it.
void ContentController::startChat()
{
    const std::optional<Provider> provider = m_store ? m_store->selected() : std::nullopt;
    const Conversation chat = m_chats->newChat(m_store ? m_store->selectedID() : std::nullopt);
    if (provider && !provider->conversationDefaults.isEmpty())
        m_chats->setSettings(chat.id, provider->conversationDefaults);
}

void ContentController::send()
{
    if (!m_chats)
        return;
    if (!m_chats->selected()) {
        startChat();
        // The view model must hold the new conversation before send() is called on it.
        m_chat->activate(m_chats->selected());
    }
    const qint64 token = m_scroll->beginContentChange();
    m_scroll->scrollToBottom(true);
    // With no store or no selected provider, an empty optional is handed over and the view model
    // deals with it.
    m_chat->send(m_store ? m_store->selected() : std::nullopt);
    // Settles like every other content change: left open, it would keep the transcript from
    // following the reply, and from noticing the user scroll away, for the whole turn.
    m_scroll->endContentChangeSoon(token);
}

void ContentController::retry()
{
    // Checked before the content change is opened, so a refused retry leaves the scroll position
    // alone.
    if (!m_chat->canRetry())
        return;
    const qint64 token = m_scroll->beginContentChange();
    m_scroll->scrollToBottom(true);
    m_chat->retry(m_store ? m_store->selected() : std::nullopt);
    m_scroll->endContentChangeSoon(token);
}
