#pragma once

#include "chosenfilechooser.h"
#include "model/conversation.h"
#include "model/provider.h"
#include "testhome.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

class ConversationStore;
class ProviderStore;

// The real windows over real stores in a temporary home: seed*() write what the stores will
// load, start() makes the stores and loads the main window the way the program does. The home is
// one per test process (QSettings finds its folder once); each harness starts with it emptied. Items are
// found by objectName, in the windows and in their open popups; clicks and keys go through QtTest.
class WindowHarness
{
public:
    WindowHarness();
    ~WindowHarness();

    // Before start(): the conversations file and the provider preferences the stores will load.
    void seedConversations(const Conversations &conversations);
    void seedProviders(const Providers &providers);

    // Makes the stores from what was seeded (done by start() when not yet done).
    void makeStores();
    // Makes the stores, loads the main window and waits until it is exposed.
    bool start();

    ProviderStore &providers() { return *m_providers; }
    ConversationStore &conversations() { return *m_conversations; }
    ChosenFileChooser &fileChooser() { return m_fileChooser; }
    QQuickWindow *mainWindow() const { return m_mainWindow; }
    QQuickWindow *settingsWindow() const;
    static TestHome &home();

    // The first item or object with this objectName in `window` (the main window by default),
    // including those inside open popups and menus.
    QObject *find(const QString &name, QQuickWindow *window = nullptr) const;
    QQuickItem *item(const QString &name, QQuickWindow *window = nullptr) const;
    template <typename T> T *controller(const QString &name, QQuickWindow *window = nullptr) const
    {
        return qobject_cast<T *>(find(name, window));
    }

    // A left (or right) click in the middle of the item.
    static void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    // Sends each character as a key press and release to the item's window.
    static void type(QQuickItem *item, const QString &text);
    // Waits until every keychain job of the provider store has ended.
    bool waitForKeychain();

private:
    ChosenFileChooser m_fileChooser;
    std::unique_ptr<ProviderStore> m_providers;
    std::unique_ptr<ConversationStore> m_conversations;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_mainWindow = nullptr;
};
