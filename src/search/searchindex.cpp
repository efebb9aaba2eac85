/*
 * Keeps a SQLite full-text index of the conversations and answers searches from it. The
 * constructor opens the database, sync() brings it in line with the history by comparing
 * fingerprints, and find() matches the folded terms and cuts a snippet from the text as written. A
 * conversation has one row in documents and one in terms under the same rowid, added and dropped
 * together. If the database cannot be opened even after a rebuild, m_db stays null, and sync() and
 * find() return without doing anything.
 */
#include "searchindex.h"

#include "model/jsonread.h"
#include "searchlogging.h"
#include "text/searchfolding.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {

// Bumped whenever what is stored changes meaning: an index of another format is rebuilt.
constexpr auto formatVersion = "2";
// How many conversations one transaction takes before sync() commits and asks whether to stop.
constexpr qsizetype batchSize = 400;

// One prepared statement, finalised when it goes.
class Statement
{
public:
    // A failed prepare leaves the statement null, which isValid() reports and sqlite3_finalize()
    // accepts.
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone once
        // this function returns.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(m_statement, index, value); }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(m_statement); }
    // Readies the statement for another run; sqlite3_reset() alone would keep the old bindings.
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    QString text(int column) const
    {
        // The text is fetched before its length: this call may convert the value to UTF-8, and the
        // byte count must be that of the converted form.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Stands for a conversation's content without decoding it: the hash in hex, a slash and the
// message count, so a hash of 255 with 3 messages gives "ff/3". An entry that is changed or has no
// valid stored range is hashed from its pending data; any other reuses the hash kept with its
// range.
QString fingerprintOf(const HistoryEntry &entry)
{
    const size_t hash
        = entry.isChanged() || !entry.stored.isValid() ? StoredRange::hashOf(entry.pending) : entry.stored.hash;
    return QString::number(quint64(hash), 16) + u'/' + QString::number(entry.summary.messageCount);
}

} // namespace

// Gives each history an index file of its own, named by the first 16 hex digits of the SHA-256 of
// its absolute path. The same history reached by a relative path therefore finds the same index.
QString SearchIndex::defaultPath(const QString &historyPath)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QByteArray key
        = QCryptographicHash::hash(QFileInfo(historyPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(16);
    return base + QStringLiteral("/Orvane/search-") + QString::fromLatin1(key) + QStringLiteral(".sqlite");
}

SearchIndex::SearchIndex(const QString &indexPath, const QString &historyPath)
    : m_indexPath(indexPath)
    , m_historyPath(QFileInfo(historyPath).absoluteFilePath())
{
    if (!open()) {
        // Derived data: a database that cannot be used is made again from nothing.
        qCWarning(lcSearch).noquote() << "Rebuilding the search index" << m_indexPath << "after:" << m_problem;
        // A failed open can still leave a handle behind, which has to be closed before the files
        // are removed.
        sqlite3_close(m_db);
        m_db = nullptr;
        QFile::remove(m_indexPath);
        // The write-ahead log and its shared-memory file belong to the database just removed and
        // must not be left beside the new one.
        QFile::remove(m_indexPath + QStringLiteral("-wal"));
        QFile::remove(m_indexPath + QStringLiteral("-shm"));
        m_problem.clear();
        if (!open()) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
}

SearchIndex::~SearchIndex()
{
    sqlite3_close(m_db);
}

// Adds SQLite's message for the connection's latest error, so call it before another statement on
// m_db can replace that message.
void SearchIndex::fail(const QString &what)
{
    m_problem = what + QStringLiteral(": ") + (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString());
}

bool SearchIndex::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // The first three words name the statement, e.g. "CREATE TABLE IF".
    fail(QString::fromUtf8(sql).section(u' ', 0, 2));
    return false;
}

bool SearchIndex::open()
{
    QDir().mkpath(QFileInfo(m_indexPath).absolutePath());
    const QByteArray path = QFile::encodeName(m_indexPath);
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so one connection
    // must not be used by two threads at once.
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK) {
        fail(QStringLiteral("Cannot open the search index"));
        return false;
    }
    // The database holds the text of the conversations, hence permissions for the owner alone.
    QFile::setPermissions(m_indexPath, QFile::ReadOwner | QFile::WriteOwner);
    // Waits up to ten seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(m_db, 10000);
    return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") && prepareSchema();
}

bool SearchIndex::prepareSchema()
{
    if (!exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
        return false;
    QString format;
    QString history;
    {
        Statement read(m_db, "SELECT key, value FROM meta");
        if (!read.isValid()) {
            fail(QStringLiteral("Cannot read the search index"));
            return false;
        }
        for (int rc = read.step(); rc == SQLITE_ROW; rc = read.step()) {
            if (read.text(0) == QLatin1String("format"))
                format = read.text(1);
            else if (read.text(0) == QLatin1String("history"))
                history = read.text(1);
        }
    }
    // A new database has neither value, so it takes this path too. The drops and the new meta rows
    // share one transaction: if it does not commit, the old tables stay together with the meta
    // that describes them.
    if (format != QLatin1String(formatVersion) || history != m_historyPath) {
        if (!format.isEmpty() || !history.isEmpty())
            qCInfo(lcSearch).noquote() << "The search index" << m_indexPath << "was made for" << history << "in format"
                                       << format << "; rebuilding it";
        if (!exec("BEGIN IMMEDIATE") || !exec("DROP TABLE IF EXISTS terms") || !exec("DROP TABLE IF EXISTS documents")
            || !exec("DELETE FROM meta"))
            return false;
        Statement write(m_db, "INSERT INTO meta(key, value) VALUES (?1, ?2)");
        write.bind(1, QStringLiteral("format"));
        write.bind(2, QString::fromLatin1(formatVersion));
        const bool formatWritten = write.step() == SQLITE_DONE;
        write.reset();
        write.bind(1, QStringLiteral("history"));
        write.bind(2, m_historyPath);
        if (!formatWritten || write.step() != SQLITE_DONE) {
            // Recorded before the rollback, which would replace the connection's error message.
            fail(QStringLiteral("Cannot write the search index"));
            exec("ROLLBACK");
            return false;
        }
        if (!exec("COMMIT"))
            return false;
    }
    // documents keeps the text as written, for snippets; terms indexes its folded form without
    // keeping a copy of it (contentless), so a row is removed by giving back what it indexed.
    return exec("CREATE TABLE IF NOT EXISTS documents(rowid INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, "
                "fingerprint TEXT NOT NULL, title TEXT NOT NULL, updated REAL NOT NULL, body TEXT NOT NULL)")
        && exec("CREATE VIRTUAL TABLE IF NOT EXISTS terms USING fts5(title, body, "
                "content = '', tokenize = 'unicode61 remove_diacritics 0', prefix = '2 3')");
}

// Joins the text of all messages, a message's reasoning before its content. The blank line between
// parts keeps the last word of one from running into the first word of the next.
QString SearchIndex::bodyOf(const Conversation &conversation)
{
    QStringList parts;
    for (const ChatMessage &message : conversation.messages) {
        if (!message.reasoning.isEmpty())
            parts.append(message.reasoning);
        if (!message.content.isEmpty())
            parts.append(message.content);
    }
    return parts.join(QStringLiteral("\n\n"));
}

// Skips entries whose fingerprint is unchanged, drops and adds again those that differ, and
// finally removes rows whose id is not among the entries. The entries must therefore be the whole
// history: a partial list would remove the rest from the index.
SearchIndex::SyncCounts SearchIndex::sync(const HistoryEntries &entries, const std::function<bool()> &stop)
{
    SyncCounts counts;
    if (!m_db)
        return counts;
    QHash<QString, std::pair<qint64, QString>> known; // id -> rowid, fingerprint
    {
        Statement read(m_db, "SELECT id, rowid, fingerprint FROM documents");
        for (int rc = read.step(); rc == SQLITE_ROW; rc = read.step())
            known.insert(read.text(0), {read.integer(1), read.text(2)});
    }
    Statement indexed(m_db, "SELECT title, body FROM documents WHERE rowid = ?1");
    Statement removeTerms(m_db, "INSERT INTO terms(terms, rowid, title, body) VALUES ('delete', ?1, ?2, ?3)");
    Statement removeDocument(m_db, "DELETE FROM documents WHERE rowid = ?1");
    Statement addDocument(m_db,
                          "INSERT INTO documents(id, fingerprint, title, updated, body) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
    Statement addTerms(m_db, "INSERT INTO terms(rowid, title, body) VALUES (?1, ?2, ?3)");
    if (!indexed.isValid() || !removeTerms.isValid() || !removeDocument.isValid() || !addDocument.isValid()
        || !addTerms.isValid()) {
        fail(QStringLiteral("Cannot update the search index"));
        return counts;
    }
    // The stored title and body are read first, because the 'delete' command must be given the
    // same folded text that was indexed. If SearchFolding starts to fold differently,
    // formatVersion has to be bumped, or the terms given back would no longer match those in the
    // index. The documents row goes last, as it is the source of that text.
    const auto drop = [&](qint64 rowid) {
        indexed.bind(1, rowid);
        if (indexed.step() == SQLITE_ROW) {
            removeTerms.bind(1, rowid);
            removeTerms.bind(2, SearchFolding::folded(indexed.text(0)));
            removeTerms.bind(3, SearchFolding::folded(indexed.text(1)));
            removeTerms.step();
            removeTerms.reset();
        }
        indexed.reset();
        removeDocument.bind(1, rowid);
        removeDocument.step();
        removeDocument.reset();
    };

    QSet<QString> present;
    qsizetype inBatch = 0;
    bool open = false;
    const auto commit = [&] {
        if (open)
            exec("COMMIT");
        open = false;
        inBatch = 0;
    };
    for (const HistoryEntry &entry : entries) {
        const QString id = JsonRead::uuidString(entry.summary.id);
        // Only the first entry with an id counts, since documents.id is unique.
        if (present.contains(id))
            continue;
        present.insert(id);
        const QString fingerprint = fingerprintOf(entry);
        const auto was = known.constFind(id);
        if (was != known.cend() && was->second == fingerprint)
            continue;
        if (inBatch >= batchSize) {
            // Committed before stop is asked, so a sync that is cut short keeps its work and the
            // next one passes over those conversations by their fingerprints. The removal of
            // vanished conversations then waits for a sync that gets to the end.
            commit();
            if (stop && stop()) {
                counts.finished = false;
                return counts;
            }
        }
        // The transaction begins only at the first real change, so syncing an unchanged history
        // takes no write lock.
        if (!open) {
            if (!exec("BEGIN IMMEDIATE"))
                return counts;
            open = true;
        }
        if (was != known.cend())
            drop(was->first);
        const auto conversation = entry.decoded();
        // The old row is already dropped here, so an unreadable conversation is no longer found;
        // with no fingerprint stored for it, the next sync tries it again.
        if (!conversation) {
            qCWarning(lcSearch) << "Conversation" << entry.summary.id << "could not be read for the search index";
            continue;
        }
        const QString body = bodyOf(*conversation);
        addDocument.bind(1, id);
        addDocument.bind(2, fingerprint);
        addDocument.bind(3, conversation->title);
        addDocument.bind(4, conversation->updatedAt.secondsSinceReference);
        addDocument.bind(5, body);
        const bool added = addDocument.step() == SQLITE_DONE;
        addDocument.reset();
        if (!added) {
            fail(QStringLiteral("Cannot add to the search index"));
            continue;
        }
        // The terms row takes the rowid just given to the documents row; find() joins on it and
        // drop() deletes by it. No other insert may come in between.
        addTerms.bind(1, qint64(sqlite3_last_insert_rowid(m_db)));
        addTerms.bind(2, SearchFolding::folded(conversation->title));
        addTerms.bind(3, SearchFolding::folded(body));
        addTerms.step();
        addTerms.reset();
        ++counts.indexed;
        ++inBatch;
    }
    // known was read before anything was written, so rows added by this sync are not looked at
    // here.
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (present.contains(it.key()))
            continue;
        if (!open) {
            if (!exec("BEGIN IMMEDIATE"))
                return counts;
            open = true;
        }
        drop(it->first);
        ++counts.removed;
    }
    commit();
    return counts;
}

// Matches against the folded terms but returns the title and snippet from the text as written.
// Rows are ordered by their update time, not by relevance, so the limit keeps the newest matches.
// No hits can also mean an empty query or no usable database.
SearchHits SearchIndex::find(const SearchQuery &query, int limit)
{
    SearchHits hits;
    if (!m_db || query.isEmpty())
        return hits;
    Statement select(m_db,
                     "SELECT d.id, d.title, d.updated, d.body FROM terms JOIN documents d ON d.rowid = terms.rowid "
                     "WHERE terms MATCH ?1 ORDER BY d.updated DESC LIMIT ?2");
    if (!select.isValid()) {
        fail(QStringLiteral("Cannot search"));
        return hits;
    }
    select.bind(1, query.matchExpression());
    select.bind(2, qint64(limit));
    const QStringList needles = query.needles();
    for (int rc = select.step(); rc == SQLITE_ROW; rc = select.step()) {
        SearchHit hit;
        hit.id = QUuid::fromString(select.text(0));
        hit.title = select.text(1);
        hit.updatedAt = Timestamp {select.real(2)};
        std::tie(hit.snippet, hit.highlights) = snippetOf(select.text(3), needles);
        hits.append(std::move(hit));
    }
    return hits;
}

// Cuts up to about 160 characters around the first match and returns them with the match
// positions. The positions are searched for again in the finished snippet, because cutting,
// simplified() and the leading ellipsis all shift them.
std::pair<QString, QList<std::pair<qsizetype, qsizetype>>> SearchIndex::snippetOf(const QString &text,
                                                                                  const QStringList &needles)
{
    constexpr qsizetype before = 40;
    constexpr qsizetype length = 160;
    // Folding a long conversation to find the first match is costly: look at growing pieces.
    qsizetype first = -1;
    // Tries the first 4096 characters, then 16384, then 65536, until a match shows or the piece
    // covers the whole text. When only the title matched, first stays -1 and the snippet begins at
    // the start of the text.
    for (qsizetype piece = 4096; first < 0; piece *= 4) {
        const QString part = text.left(piece);
        const auto found = SearchFolding::occurrences(part, needles, true);
        if (!found.isEmpty())
            first = found.first().first;
        if (piece >= text.size())
            break;
    }
    // A match at 100 gives a start of 60, and a space at 63 then moves it to 64; a match at 30
    // starts at 0.
    qsizetype start = first < 0 ? 0 : std::max<qsizetype>(0, first - before);
    if (start > 0) {
        // Starts at a word.
        const qsizetype space = text.indexOf(u' ', start);
        // A space at or after the match is ignored, since starting behind it would cut the match
        // off.
        if (space >= 0 && space < first)
            start = space + 1;
    }
    QString snippet = text.mid(start, length);
    if (start + length < text.size()) {
        const qsizetype space = snippet.lastIndexOf(u' ');
        // Ends at a word if that keeps more than half: a last space at 150 cuts there, while one
        // at 60 is ignored and the long word is cut at 160.
        if (space > length / 2)
            snippet.truncate(space);
        snippet += u'…';
    }
    snippet = snippet.simplified();
    if (start > 0)
        snippet.prepend(u'…');
    return {snippet, SearchFolding::occurrences(snippet, needles, true)};
}
