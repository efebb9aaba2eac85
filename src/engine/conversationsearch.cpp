/*
 * Two paths meet in the search service. Store changes reach scheduleIndex, which folds a burst of
 * them into one queued index call; text changes reach ask, which sends the query off and remembers
 * its ticket. The service's answer comes back through take, which compares tickets before filling
 * the results. When an index build ends, the current text is asked again.
 */
#include "conversationsearch.h"

#include "model/jsonread.h"
#include "search/searchindex.h"
#include "search/searchquery.h"

ConversationSearch::ConversationSearch(QObject *parent)
    : QObject(parent)
    , m_results(new SearchResultModel(this))
{ }

ConversationSearch::~ConversationSearch() = default;

void ConversationSearch::setChats(ConversationStore *chats, const QString &indexPath)
{
    // Without this, a store that was replaced would go on scheduling index runs, and setting the
    // same store again would connect it twice.
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_chats = chats;
    m_service.reset();
    if (!chats) {
        emit chatsChanged();
        return;
    }
    m_service = std::make_unique<SearchService>(
        indexPath.isEmpty() ? SearchIndex::defaultPath(chats->filePath()) : indexPath, chats->filePath());
    connect(m_service.get(), &SearchService::found, this, &ConversationSearch::take);
    connect(m_service.get(), &SearchService::indexingChanged, this, [this] {
        emit indexingChanged();
        // What was asked during the build may find more now.
        if (!m_service->isIndexing() && isActive())
            ask();
    });
    connect(chats, &ConversationStore::conversationsChanged, this, &ConversationSearch::scheduleIndex);
    connect(chats, &ConversationStore::loaded, this, &ConversationSearch::scheduleIndex);
    // A store that was loaded before the connections above has already sent its signal, so its
    // first index run is scheduled here.
    if (chats->isLoaded())
        scheduleIndex();
    emit chatsChanged();
}

void ConversationSearch::flush()
{
    // Does the pending run at once. The queued call still arrives later, finds the flag cleared
    // and returns.
    if (m_indexScheduled) {
        m_indexScheduled = false;
        if (m_chats && m_service)
            m_service->index(m_chats->model()->entries());
    }
    if (m_service)
        m_service->waitUntilIdle();
}

void ConversationSearch::scheduleIndex()
{
    // Before the file is read the list is empty, and indexing it would drop everything.
    if (!m_chats || !m_chats->isLoaded() || m_indexScheduled)
        return;
    m_indexScheduled = true;
    // Changes made in one go are indexed once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_indexScheduled)
                return;
            m_indexScheduled = false;
            if (m_chats && m_service)
                m_service->index(m_chats->model()->entries());
        },
        Qt::QueuedConnection);
}

bool ConversationSearch::isActive() const
{
    return !SearchQuery::parse(m_text).isEmpty();
}

bool ConversationSearch::isIndexing() const
{
    return m_service && m_service->isIndexing();
}

void ConversationSearch::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    ask();
}

void ConversationSearch::ask()
{
    // No search is sent, but the ticket still moves on: if answer 7 is under way, m_ticket becomes
    // 8 and take drops 7 instead of filling the emptied list.
    if (!isActive() || !m_service) {
        ++m_ticket;
        m_results->resetTo({});
        setAnswered(true);
        return;
    }
    setAnswered(false);
    // take compares against this value, so an answer has to arrive after the assignment.
    m_ticket = m_service->find(m_text, resultLimit);
}

void ConversationSearch::take(quint64 ticket, const SearchHits &hits)
{
    if (ticket != m_ticket)
        return;
    m_results->resetTo(hits);
    setAnswered(true);
}

void ConversationSearch::setAnswered(bool answered)
{
    if (answered == m_answered)
        return;
    m_answered = answered;
    emit answeredChanged();
}

QString ConversationSearch::open(int row)
{
    if (!m_chats || row < 0 || row >= m_results->rowCount())
        return QString();
    // Copied before the selection changes, so the id holds even if the results are reset
    // meanwhile.
    const QUuid id = m_results->hits().at(row).id;
    m_chats->setSelectedID(id);
    const QString idText = JsonRead::uuidString(id);
    emit opened(idText, m_text);
    return idText;
}
