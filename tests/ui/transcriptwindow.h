#pragma once

#include "engine/chatviewmodel.h"
#include "engine/contentcontroller.h"
#include "engine/scrollcontroller.h"
#include "model/chatmessage.h"
#include "model/conversationstore.h"
#include "providerserver.h"
#include "windowharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <optional>

// The real main window over real stores in a temporary home, with the local provider server as
// the one provider, and either no conversation or one selected conversation holding the given
// messages. Items are found by objectName; input goes in as real mouse and key events.
class TranscriptWindow
{
public:
    explicit TranscriptWindow(const std::optional<ChatMessages> &conversation = std::nullopt);

    bool isReady() const { return m_ready; }

    ProviderServer &server() { return m_server; }
    ConversationStore &chats() { return m_harness.conversations(); }
    ContentController &controller() const { return *m_controller; }
    ChatViewModel &chat() const { return *m_controller->chat(); }
    ScrollController &scroll() const { return *m_controller->scroll(); }
    QQuickWindow *window() const { return m_harness.mainWindow(); }

    // Visible items with that objectName (any depth) in the window, or under `root`.
    QList<QQuickItem *> findAll(const QString &objectName) const;
    QQuickItem *find(const QString &objectName) const;
    static QList<QQuickItem *> findAllIn(QQuickItem *root, const QString &objectName);
    static QQuickItem *findIn(QQuickItem *root, const QString &objectName);
    // The header row of the message in that row of the conversation, once it is built; it
    // carries the message's roles (content, usageLabel, ...).
    QQuickItem *bubble(int row) const;
    // Every built row of that message (header, blocks, footer), and the items under them.
    QList<QQuickItem *> bubbleRows(int row) const;
    QList<QQuickItem *> findAllInBubble(int row, const QString &objectName) const;
    QQuickItem *findInBubble(int row, const QString &objectName) const;
    QQuickItem *transcriptList() const { return find(QStringLiteral("transcriptList")); }

    void click(QQuickItem *item) { WindowHarness::click(item); }
    // Key presses into the focused item, one event per character (Latin-1 text only).
    void type(const QString &text);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Distance from the end of the transcript to the visible bottom edge (0 or less at the end).
    qreal distanceFromEnd() const;

private:
    ProviderServer m_server;
    WindowHarness m_harness;
    ContentController *m_controller = nullptr;
    bool m_ready = false;
};
