#pragma once

#include "model/historyentry.h"
#include "searchhit.h"
#include "searchquery.h"

#include <functional>

struct sqlite3;

// The full-text index of one conversations file: an SQLite database under the user's cache
// folder, derived from the file and rebuilt from it whenever it is missing, unreadable, of
// another format or made for another file. The file stays the only source of truth.
// sync() brings the index to a list of the store's entries, re-reading only conversations whose
// stored bytes changed; find() answers a query. Queries reach SQLite only as a bound MATCH
// expression built from quoted terms. Not thread-safe: one thread uses one SearchIndex (the
// search worker, or the terminal companion), though several may open the same database.
class SearchIndex
{
public:
    // Where the index of the conversations file at historyPath lives.
    static QString defaultPath(const QString &historyPath);

    SearchIndex(const QString &indexPath, const QString &historyPath);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Whether the database could be opened or made; problem() says why not.
    bool isOpen() const { return m_db != nullptr; }
    QString problem() const { return m_problem; }

    struct SyncCounts
    {
        qsizetype indexed = 0;
        qsizetype removed = 0;
        bool finished = true; // false when stopped early by `stop`
    };
    // Indexes what is new or changed in entries and drops what is gone. Commits in batches, so a
    // long build can be searched while it runs and stopped between batches when stop() says so
    // (a newer list has come); what was committed stays valid.
    SyncCounts sync(const HistoryEntries &entries, const std::function<bool()> &stop = {});

    // Conversations matching every term, newest first; at most limit of them (all when < 0).
    SearchHits find(const SearchQuery &query, int limit = -1);

    // The text of a conversation that is searched: its messages' content and reasoning.
    static QString bodyOf(const Conversation &conversation);
    // A short single-line piece of text around the first of the needles, with their places in it.
    static std::pair<QString, QList<std::pair<qsizetype, qsizetype>>> snippetOf(const QString &text,
                                                                                const QStringList &needles);

private:
    bool open();
    bool prepareSchema();
    bool exec(const char *sql);
    void fail(const QString &what);

    QString m_indexPath;
    QString m_historyPath;
    sqlite3 *m_db = nullptr;
    QString m_problem;
};
