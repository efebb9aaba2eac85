#pragma once

#include "fakefilechooser.h"
#include "model/conversation.h"
#include "model/conversationstore.h"
#include "model/provider.h"
#include "testhome.h"

#include <memory>

class ProviderStore;

// The real stores over a temporary home, as a window's behaviour uses them: seed*() write what
// the stores will load, makeStores() makes them. The home is one per test process (QSettings finds
// its folder once); each harness starts with it emptied. File dialogs are answered by fileChooser().
class StoreHarness
{
public:
    StoreHarness();
    ~StoreHarness();

    // Before makeStores(): the conversations file and the provider preferences the stores will load.
    void seedConversations(const Conversations &conversations);
    void seedProviders(const Providers &providers);
    // A conversation to seed: its title, update time (seconds since the reference date) and messages.
    static Conversation conversation(const QString &title, double updatedAt, const ChatMessages &messages = {});

    // Makes the stores from what was seeded; the window's own program reads the history in the
    // background (Loading::inBackground), the harness by default at once.
    void makeStores(ConversationStore::Loading loading = ConversationStore::Loading::whole);
    bool hasStores() const { return m_providers != nullptr; }

    ProviderStore &providers() { return *m_providers; }
    ConversationStore &conversations() { return *m_conversations; }
    FakeFileChooser &fileChooser() { return m_fileChooser; }
    static TestHome &home();

    // Waits until every keychain job of the provider store has ended.
    bool waitForKeychain();

private:
    FakeFileChooser m_fileChooser;
    std::unique_ptr<ProviderStore> m_providers;
    std::unique_ptr<ConversationStore> m_conversations;
};
