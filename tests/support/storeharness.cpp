/*
 * Keeps real provider and conversation stores on files in a temporary home shared by the whole
 * process. The constructor wipes what an earlier harness left, the seed functions write JSON to
 * the conversations file and the settings, and makeStores() builds the stores that read both.
 * Because the home is shared, a second harness made while one is in use would erase its data.
 */
#include "storeharness.h"

#include "model/conversationstore.h"
#include "model/providerstore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QtCore/qtestsupport_core.h>

TestHome &StoreHarness::home()
{
    static TestHome home;
    return home;
}

StoreHarness::StoreHarness()
{
    // The call to home() must come before the first QSettings: it sets the environment variables
    // that decide which folder the settings resolve to.
    QDir(home().dataDir() + QStringLiteral("/Orvane")).removeRecursively();
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    // QSettings objects in one process share cached values, so the keys are cleared through the
    // API, not just by deleting a file.
    settings.clear();
    settings.sync();
}

StoreHarness::~StoreHarness()
{
    // The members are still alive here, so pending keychain jobs can finish against their store. A
    // timeout after 20 seconds is ignored.
    waitForKeychain();
}

void StoreHarness::seedConversations(const Conversations &conversations)
{
    QJsonArray array;
    for (const Conversation &conversation : conversations)
        array.append(conversation.toJson());
    const QString folder = home().dataDir() + QStringLiteral("/Orvane");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/conversations.json"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void StoreHarness::seedProviders(const Providers &providers)
{
    // The older form with the keys inline: the store moves them into the keyring at start.
    QJsonArray array;
    for (const Provider &provider : providers)
        array.append(provider.toJson());
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    settings.setValue(QStringLiteral("providers.v1"), QJsonDocument(array).toJson(QJsonDocument::Compact));
    settings.sync();
}

void StoreHarness::makeStores(ConversationStore::Loading loading)
{
    m_providers = std::make_unique<ProviderStore>();
    m_conversations
        = std::make_unique<ConversationStore>(ConversationStore::defaultFilePath(), StoreAccess::readWrite, loading);
}

bool StoreHarness::waitForKeychain()
{
    if (!m_providers)
        return true;
    return QTest::qWaitFor([this] { return m_providers->pendingKeychainJobs() == 0; }, 20000);
}

Conversation StoreHarness::conversation(const QString &title, double updatedAt, const ChatMessages &messages)
{
    Conversation c = Conversation::make(std::nullopt, Timestamp {updatedAt});
    c.title = title;
    c.messages = messages;
    return c;
}
