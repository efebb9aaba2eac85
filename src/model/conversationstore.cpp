#include "conversationstore.h"

#include "jsonread.h"
#include "text/texttrim.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ConversationStore::ConversationStore(QObject *parent)
    : ConversationStore(defaultFilePath(), parent)
{ }

ConversationStore::ConversationStore(const QString &filePath, QObject *parent)
    : ConversationStore(filePath, StoreAccess::readWrite, parent)
{ }

ConversationStore::ConversationStore(StoreAccess access, QObject *parent)
    : ConversationStore(defaultFilePath(access), access, parent)
{ }

ConversationStore::ConversationStore(const QString &filePath, StoreAccess access, QObject *parent)
    : QObject(parent)
    , m_access(access)
    , m_file(filePath)
    , m_model(new ConversationListModel(this))
{
    if (m_access == StoreAccess::readOnly)
        m_model->resetTo(m_file.read(&m_loadProblem).value_or(Conversations()));
    else
        m_model->resetTo(m_file.load());
    if (!conversations().isEmpty())
        m_selectedID = conversations().first().id;
    // Encoding a large history takes a while; doing it in small steps once the event loop runs
    // keeps both the start and the first save quick.
    m_encodeAhead.setSingleShot(true);
    m_encodeAhead.setInterval(0);
    connect(&m_encodeAhead, &QTimer::timeout, this, &ConversationStore::encodeAhead);
    if (!conversations().isEmpty() && m_access == StoreAccess::readWrite)
        m_encodeAhead.start();
}

void ConversationStore::encodeAhead()
{
    constexpr int conversationsPerStep = 20;
    if (m_file.encodeAhead(conversations(), conversationsPerStep))
        m_encodeAhead.start();
}

QString ConversationStore::defaultFilePath(StoreAccess access)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const bool usable
        = !base.isEmpty() && (access == StoreAccess::readWrite ? QDir().mkpath(base) : QFileInfo(base).isDir());
    if (!usable)
        base = QDir::tempPath();
    return base + QStringLiteral("/Orvane/conversations.json");
}

void ConversationStore::setSelectedID(std::optional<QUuid> id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectedIDChanged();
}

QString ConversationStore::selectedIDText() const
{
    return m_selectedID ? JsonRead::uuidString(*m_selectedID) : QString();
}

void ConversationStore::setSelectedIDText(const QString &id)
{
    setSelectedID(JsonRead::parseUuid(id));
}

std::optional<Conversation> ConversationStore::selected() const
{
    if (!m_selectedID)
        return std::nullopt;
    const int row = m_model->indexOf(*m_selectedID);
    if (row < 0)
        return std::nullopt;
    return conversations().at(row);
}

Conversation ConversationStore::newChat(std::optional<QUuid> providerID)
{
    const Conversation conversation = Conversation::make(providerID);
    m_model->prepend(conversation);
    setSelectedID(conversation.id);
    persist();
    return conversation;
}

QString ConversationStore::createChat(const QString &providerID)
{
    return JsonRead::uuidString(newChat(JsonRead::parseUuid(providerID)).id);
}

void ConversationStore::updateMessages(const QUuid &id, const ChatMessages &messages)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    Conversation conversation = conversations().at(row);
    conversation.messages = messages;
    conversation.updatedAt = Timestamp::now();
    if (conversation.title == Conversation::newChatTitle) {
        if (const auto title = Conversation::derivedTitle(messages))
            conversation.title = *title;
    }
    m_model->replace(row, conversation);
    m_model->moveToFront(row);
    persist();
}

void ConversationStore::setSettings(const QUuid &id, const ConversationSettings &settings)
{
    const int row = m_model->indexOf(id);
    if (row < 0 || conversations().at(row).settings() == settings)
        return;
    Conversation conversation = conversations().at(row);
    conversation.systemPrompt = settings.systemPrompt;
    conversation.parameters = settings.parameters;
    m_model->replace(row, conversation);
    persist();
}

void ConversationStore::rename(const QUuid &id, const QString &title)
{
    const int row = m_model->indexOf(id);
    const QString trimmed = TextTrim::whitespaceAndNewlines(title);
    if (row < 0 || trimmed.isEmpty())
        return;
    Conversation conversation = conversations().at(row);
    conversation.title = trimmed;
    m_model->replace(row, conversation);
    persist();
}

void ConversationStore::remove(const QUuid &id)
{
    for (int row = m_model->indexOf(id); row >= 0; row = m_model->indexOf(id))
        m_model->removeAt(row);
    if (m_selectedID == id) {
        if (conversations().isEmpty())
            setSelectedID(std::nullopt);
        else
            setSelectedID(conversations().first().id);
    }
    persist();
}

void ConversationStore::merge(const Conversations &incoming)
{
    Conversations merged = conversations();
    for (const Conversation &conversation : incoming) {
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&](const Conversation &c) { return c.id == conversation.id; });
        if (same != merged.end())
            *same = conversation;
        else
            merged.append(conversation);
    }
    ConversationFile::sortNewestFirst(merged);
    m_model->resetTo(std::move(merged));
    if (!m_selectedID && !conversations().isEmpty())
        setSelectedID(conversations().first().id);
    persist();
}

void ConversationStore::replaceAll(Conversations conversations)
{
    ConversationFile::sortNewestFirst(conversations);
    m_model->resetTo(std::move(conversations));
    const bool selectionStays = m_selectedID && m_model->indexOf(*m_selectedID) >= 0;
    if (!selectionStays)
        setSelectedID(this->conversations().isEmpty() ? std::nullopt : std::optional(this->conversations().first().id));
    persist();
}

void ConversationStore::persist()
{
    if (m_access == StoreAccess::readWrite) {
        const QString problem = m_file.save(conversations()) ? QString() : m_file.saveProblem();
        if (problem != m_saveProblem) {
            m_saveProblem = problem;
            emit saveProblemChanged();
        }
    }
    emit conversationsChanged();
}
