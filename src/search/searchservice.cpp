/*
 * Runs index builds and queries as queued jobs on one worker thread and posts their outcomes back
 * to the service's own thread. The two sides share a block of atomics that number the newest build
 * and query, count waiting queries and signal shutdown. Each job compares its own number with the
 * newest one, so outdated work ends early. A build interrupted by a query queues itself again
 * behind it.
 */
#include "searchservice.h"

#include "searchindex.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>

#include <atomic>

// What the caller's thread and the worker both see.
struct SearchShared
{
    SearchShared(const QString &indexPath, const QString &historyPath)
        : indexPath(indexPath)
        , historyPath(historyPath)
    { }

    const QString indexPath;
    const QString historyPath;
    std::atomic<quint64> newestIndex = 0;
    std::atomic<quint64> newestFind = 0;
    std::atomic<int> findsWaiting = 0;
    std::atomic<bool> stopping = false;
    // Worker thread only.
    std::unique_ptr<SearchIndex> index;

    // The first job that needs the index opens it, which keeps the database connection on the
    // worker thread.
    SearchIndex &opened()
    {
        if (!index)
            index = std::make_unique<SearchIndex>(indexPath, historyPath);
        return *index;
    }
};

SearchService::SearchService(const QString &indexPath, const QString &historyPath, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<SearchShared>(indexPath, historyPath))
    , m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("search"));
    m_worker->moveToThread(&m_thread);
    // The worker lives in m_thread, so it is deleted there: Qt still handles deferred deletes once
    // finished() is emitted.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

SearchService::~SearchService()
{
    m_shared->stopping = true;
    m_shared->newestIndex = ~quint64(0);
    m_thread.quit();
    m_thread.wait();
}

void SearchService::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void SearchService::index(const HistoryEntries &entries)
{
    const quint64 generation = ++m_indexGeneration;
    // Published before the job is posted, so an older build already running sees it at its next
    // stop check.
    m_shared->newestIndex = generation;
    if (!m_indexing) {
        m_indexing = true;
        emit indexingChanged();
    }
    const auto shared = m_shared;
    QPointer<SearchService> self(this);
    // Re-posted behind waiting queries when it gave way to them.
    auto job = std::make_shared<std::function<void()>>();
    *job = [shared, self, entries, generation, job, worker = m_worker] {
        // The stored function captures job, which is a cycle; each final exit clears it. What runs
        // is a queued copy, so clearing does not destroy the executing lambda.
        if (shared->stopping || shared->newestIndex != generation) {
            *job = nullptr;
            return;
        }
        SearchIndex &index = shared->opened();
        const auto counts = index.sync(
            entries, [&] { return shared->stopping || shared->newestIndex != generation || shared->findsWaiting > 0; });
        if (!counts.finished && shared->newestIndex == generation && !shared->stopping) {
            QMetaObject::invokeMethod(worker, *job, Qt::QueuedConnection);
            return;
        }
        const QString problem = index.problem();
        *job = nullptr;
        if (self)
            QMetaObject::invokeMethod(
                self, [self, generation, problem] { self->indexed(generation, problem); }, Qt::QueuedConnection);
    };
    post(*job);
}

void SearchService::indexed(quint64 generation, const QString &problem)
{
    if (problem != m_problem) {
        m_problem = problem;
        emit problemChanged();
    }
    // If builds 1 and 2 were requested, the outcome of 1 leaves the flag set; only 2 clears it.
    if (generation == m_indexGeneration && m_indexing) {
        m_indexing = false;
        emit indexingChanged();
    }
}

quint64 SearchService::find(const QString &typed, int limit)
{
    const quint64 ticket = ++m_shared->newestFind;
    // Raised before posting so that a running build gives way. The job lowers it first, even when
    // its ticket is outdated, or builds would keep yielding.
    ++m_shared->findsWaiting;
    const auto shared = m_shared;
    QPointer<SearchService> self(this);
    post([shared, self, typed, limit, ticket] {
        --shared->findsWaiting;
        if (shared->newestFind != ticket || shared->stopping)
            return;
        const SearchHits hits = shared->opened().find(SearchQuery::parse(typed), limit);
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self,
            [self, shared, ticket, hits] {
                if (self && shared->newestFind == ticket)
                    emit self->found(ticket, hits);
            },
            Qt::QueuedConnection);
    });
    return ticket;
}

void SearchService::waitUntilIdle()
{
    // Jobs run in order and re-posted builds go behind: keep asking until the worker's queue
    // held nothing but our marker.
    for (;;) {
        QSemaphore done;
        post([&done] { done.release(); });
        done.acquire();
        // Outcomes are queued to this object, and the blocked caller runs no event loop, so they
        // are delivered here before m_indexing is read.
        QCoreApplication::sendPostedEvents(this);
        if (!m_indexing || m_shared->stopping)
            break;
    }
    QCoreApplication::sendPostedEvents(this);
}
