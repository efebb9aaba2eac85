#pragma once

#include "model/historyentry.h"
#include "searchhit.h"

#include <QObject>
#include <QThread>
#include <memory>

struct SearchShared;

// The search index kept off the calling thread. index() hands over the store's entries (shared,
// not copied) and the worker brings the index up to them, the newest list replacing an older
// one still waiting or running; find() asks a query and answers through found(), queued to the
// caller's thread, only for the newest ticket: answers to older keystrokes are dropped. A
// running build gives way to a query between batches, so searching stays quick while the index
// is made. Destruction waits for the batch in hand, never for a whole build.
class SearchService : public QObject
{
    Q_OBJECT

public:
    SearchService(const QString &indexPath, const QString &historyPath, QObject *parent = nullptr);
    ~SearchService() override;

    void index(const HistoryEntries &entries);
    // The ticket found() will carry.
    quint64 find(const QString &typed, int limit);
    // True from index() until the worker has brought the index up to the newest entries.
    bool isIndexing() const { return m_indexing; }
    // Why the index cannot be used; empty when it can.
    QString problem() const { return m_problem; }

    // Blocks until every job handed over so far has ended and its outcome is delivered; for
    // tests, benchmarks and the end of a command.
    void waitUntilIdle();

signals:
    void found(quint64 ticket, const SearchHits &hits);
    void indexingChanged();
    void problemChanged();

private:
    void post(std::function<void()> job);
    void indexed(quint64 generation, const QString &problem);

    std::shared_ptr<SearchShared> m_shared;
    QThread m_thread;
    QObject *m_worker;
    quint64 m_indexGeneration = 0;
    bool m_indexing = false;
    QString m_problem;
};
