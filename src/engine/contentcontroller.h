#pragma once

#include "engine/mainlooptiming.h"
#include "export/filechooser.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ChatViewModel;
class HeaderController;
class QNetworkAccessManager;
class ScrollController;
class SidebarController;

Q_MOC_INCLUDE("engine/chatviewmodel.h")
Q_MOC_INCLUDE("engine/headercontroller.h")
Q_MOC_INCLUDE("engine/scrollcontroller.h")
Q_MOC_INCLUDE("engine/sidebarcontroller.h")

// The behaviour of one main window. It owns the window's open conversation (chat) and the
// transcript's scroll follower (scroll), and wires them to the two shared stores: onShown() opens
// the selected conversation and lets the follower settle at the end of each turn; from then on a
// change of the selected conversation opens it, scrolls its end into view and, 0.1 s later, asks
// for the composer's focus (isInputFocused) unless the sidebar's list has the keyboard focus. Set the stores before
// onShown(). Main thread only.
class ContentController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProviderStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChats NOTIFY chatsChanged)
    Q_PROPERTY(FileChooser *fileChooser READ fileChooser WRITE setFileChooser NOTIFY fileChooserChanged)
    Q_PROPERTY(ChatViewModel *chat READ chat CONSTANT)
    Q_PROPERTY(ScrollController *scroll READ scroll CONSTANT)
    Q_PROPERTY(HeaderController *header READ header CONSTANT)
    Q_PROPERTY(SidebarController *sidebar READ sidebar CONSTANT)
    // Whether any provider is configured: without one the window invites the user to add one.
    Q_PROPERTY(bool hasProviders READ hasProviders NOTIFY hasProvidersChanged)
    // Whether the composer's text input has (or is asked to take) keyboard focus.
    Q_PROPERTY(bool isInputFocused READ isInputFocused WRITE setIsInputFocused NOTIFY isInputFocusedChanged)
    // The input holds more than white space: the Send button is enabled.
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    // The banner's text when the history could not be saved ("Your conversations could not be
    // saved to <path>: <reason>"); empty when no banner is shown. Once per run of failed saves:
    // dismissed, it stays hidden until a save succeeds and a later one fails again.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    // Said once, at start, when the history file could not be read and was moved aside ("Your
    // conversation history could not be read and was kept as <path>."); empty once dismissed.
    Q_PROPERTY(QString historyNotice READ historyNotice NOTIFY historyNoticeChanged)
    // The window's title: the open conversation's title as shown, then the program's name.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)

public:
    static constexpr std::chrono::milliseconds focusDelay {100};
    // How much of an ended reply is read out; the rest is in the transcript.
    static constexpr qsizetype announcedReplyLength = 500;

    explicit ContentController(QObject *parent = nullptr);
    ContentController(QNetworkAccessManager *network, MainLoopTiming timing, QObject *parent = nullptr);
    ~ContentController() override;

    ProviderStore *store() const { return m_store; }
    void setStore(ProviderStore *store);
    ConversationStore *chats() const { return m_chats; }
    void setChats(ConversationStore *chats);
    FileChooser *fileChooser() const { return m_fileChooser; }
    void setFileChooser(FileChooser *chooser);

    ChatViewModel *chat() const { return m_chat; }
    ScrollController *scroll() const { return m_scroll; }
    HeaderController *header() const { return m_header; }
    SidebarController *sidebar() const { return m_sidebar; }

    bool hasProviders() const;
    bool isInputFocused() const { return m_isInputFocused; }
    void setIsInputFocused(bool focused);
    bool canSend() const;
    QString saveProblem() const { return m_saveProblem; }
    QString historyNotice() const { return m_historyNotice; }
    QString windowTitle() const;

    // The window was shown: open the selected conversation and start following the stores.
    Q_INVOKABLE void onShown();
    // A new conversation bound to the selected provider (or none), at the top and selected, with
    // that provider's defaults for new conversations.
    Q_INVOKABLE void newChat();
    // newChat filed in that folder, starting with the folder's system prompt when it has one.
    Q_INVOKABLE void newChatInFolder(const QString &folderID, const QString &systemPrompt);
    // The composer's send: opens a new conversation when none is selected, brings the end into
    // view and sends the input with the selected provider.
    Q_INVOKABLE void send();
    // The error row's Retry: the failed message again, with the selected provider.
    Q_INVOKABLE void retry();
    // Ctrl+L: the composer takes the keyboard focus.
    Q_INVOKABLE void focusComposer();
    // The user closed the save banner.
    Q_INVOKABLE void dismissSaveProblem();
    Q_INVOKABLE void dismissHistoryNotice();

signals:
    void storeChanged();
    void chatsChanged();
    void fileChooserChanged();
    void hasProvidersChanged();
    void isInputFocusedChanged();
    void canSendChanged();
    void saveProblemChanged();
    void historyNoticeChanged();
    void windowTitleChanged();
    // The composer is to take the keyboard focus now.
    void composerFocusRequested();
    // Something a screen reader should say now: a reply that ended, an error that appeared.
    void announcement(const QString &text);

private:
    void startChat();
    void openChangedElsewhere();
    void selectionChanged();
    void announceError(const QString &text);
    void updateHistoryNotice();
    void storeSaveProblemChanged();
    void setSaveProblem(const QString &text);

    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    MainLoopTiming m_timing;
    ChatViewModel *m_chat;
    ScrollController *m_scroll;
    HeaderController *m_header;
    SidebarController *m_sidebar;
    QPointer<ProviderStore> m_store;
    QPointer<ConversationStore> m_chats;
    QPointer<FileChooser> m_fileChooser;
    bool m_shown = false;
    bool m_isInputFocused = false;
    QMetaObject::Connection m_saveProblemConnection;
    QString m_saveProblem;
    bool m_saveProblemDismissed = false;
    QString m_historyNotice;
};
