/*
 * Tests the full-text search of the conversation history at two levels. The lower one drives
 * SearchIndex directly: entriesOf writes conversations to a history file and reads them back, sync
 * brings the index up to date with those entries, and find answers a parsed query. The upper one
 * drives ConversationSearch, which is attached to a ConversationStore and answers asynchronously,
 * so those tests wait on the event loop. Index and history lie in a temporary home that init()
 * renews, and the index path is derived from the history path, so a second SearchIndex on the same
 * paths opens the same file.
 */
#include "engine/conversationsearch.h"
#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "search/searchindex.h"
#include "testhome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <sqlite3.h>

namespace {

// An upper bound in milliseconds for slow machines. The waits end as soon as their condition
// holds, so a large value costs time only when a test fails.
constexpr int waitMs = 60000;

// Reasoning is set apart from the content, so a test can tell whether a word was found in one or
// the other.
ChatMessage message(ChatRole role, const QString &content, const QString &reasoning = {})
{
    ChatMessage m = ChatMessage::make(role, content);
    m.reasoning = reasoning;
    return m;
}

// A small history whose words each test case aims at; newest first is Shopping, Quotes, Rust, Trip.
Conversations fixedHistory()
{
    // The update time decides the order of the results, so the cases that expect newest first rest
    // on these values being distinct.
    const auto make = [](const QString &title, double updatedAt, const ChatMessages &messages) {
        Conversation c = Conversation::make(std::nullopt, Timestamp {updatedAt});
        c.title = title;
        c.messages = messages;
        return c;
    };
    // The wording is matched to the query table: accents, a one-character "fi" ligature, a word
    // that occurs only in reasoning ("ownership") and text that looks like query syntax. Adding a
    // common word here can change the expected titles of several rows.
    return {
        make(QStringLiteral("Trip to Zürich"), 100,
             {message(ChatRole::user, QStringLiteral("Where should we eat in Zürich?")),
              message(ChatRole::assistant, QStringLiteral("Try the café by the lake; its crème brûlée is famous."))}),
        make(QStringLiteral("Rust lifetimes"), 200,
             {message(ChatRole::user, QStringLiteral("Explain the borrow checker, see the \uFB01le.")),
              message(ChatRole::assistant, QStringLiteral("A reference must not outlive its owner."),
                      QStringLiteral("The user wants ownership explained gently"))}),
        make(QStringLiteral("Quotes"), 300,
             {message(ChatRole::user, QStringLiteral("He said \"hello world\" to the NEAR(x) OR * - crowd"))}),
        make(QStringLiteral("Shopping"), 400,
             {message(ChatRole::user, QStringLiteral("buy milk and bread")),
              message(ChatRole::assistant, QStringLiteral("Milk, BREAD, eggs."))}),
    };
}

// Keeps the order of the hits, so comparing the titles also checks the ranking.
QStringList titlesOf(const SearchHits &hits)
{
    QStringList titles;
    for (const SearchHit &hit : hits)
        titles.append(hit.title);
    return titles;
}

// The store's entries for conversations, as a store that just read them keeps them.
HistoryEntries entriesOf(const QString &path, const Conversations &conversations)
{
    {
        // This store is flushed and destroyed at the end of the block, before the second one opens
        // the file. The second therefore takes its entries from what was really written, not from
        // memory.
        ConversationStore store(path);
        store.merge(conversations);
        store.flush();
    }
    ConversationStore store(path, StoreAccess::readOnly);
    return store.model()->entries();
}

} // namespace

// The full-text index of the history: what queries find, its rebuilding from the history when
// it is missing, broken or another file's, and a window's search following the store's changes.
class SearchIndexTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    // Both paths come from m_home, so they are valid only after init() has run.
    QString historyPath() const { return m_home->conversationsPath(); }
    QString indexPath() const { return SearchIndex::defaultPath(historyPath()); }

    // Sets the window's search text and waits for the answer to it, after the index caught up.
    static QStringList searched(ConversationSearch &search, const QString &text)
    {
        // Clearing the text first makes the next one a change even when it equals the last search.
        // followsTheStore asks for "oranges" three times with changes to the store in between, and
        // each time needs a new answer.
        search.flush();
        search.setText(QString());
        search.setText(text);
        // qWaitFor runs the event loop, through which the answer arrives. A timeout ends the whole
        // run with qFatal, since QVERIFY returns without a value and can't be used in a function
        // that returns a list.
        if (!QTest::qWaitFor([&] { return search.isAnswered(); }, waitMs))
            qFatal("no answer to %s", qPrintable(text));
        QStringList titles;
        for (int row = 0; row < search.results()->rowCount(); ++row)
            titles.append(search.results()->index(row).data(SearchResultModel::TitleRole).toString());
        return titles;
    }

private slots:
    // QTest calls this before each test function and again before each data row, so no row sees
    // the index or history of another.
    void init() { m_home = std::make_unique<TestHome>(); }

    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        const QStringList none;
        QTest::newRow("title and message, accents ignored") << "zurich" << QStringList {"Trip to Zürich"};
        QTest::newRow("case ignored") << "ZÜRICH" << QStringList {"Trip to Zürich"};
        // The text has "crème brûlée" in the other order. Unquoted words match wherever they
        // stand, while the quoted form further down finds nothing.
        QTest::newRow("words in any order") << "brulee creme" << QStringList {"Trip to Zürich"};
        // "milk" occurs only in Shopping and "lake" only in the trip, so no single conversation
        // has both.
        QTest::newRow("every word must match") << "milk lake" << none;
        QTest::newRow("words across messages") << "milk eggs" << QStringList {"Shopping"};
        QTest::newRow("phrase") << "\"crème brûlée\"" << QStringList {"Trip to Zürich"};
        QTest::newRow("phrase keeps its order") << "\"brulee creme\"" << none;
        QTest::newRow("reasoning is searched") << "ownership gently" << QStringList {"Rust lifetimes"};
        // The last word counts as still being typed and matches as a prefix: "lifet" finds
        // "lifetimes". The space at the end of the next row finishes the word, which then has to
        // match whole.
        QTest::newRow("last word as a beginning") << "lifet" << QStringList {"Rust lifetimes"};
        QTest::newRow("finished word is whole") << "lifet " << none;
        QTest::newRow("ligature in the text") << "file" << QStringList {"Rust lifetimes"};
        QTest::newRow("full-width query") << "\uFF2D\uFF29\uFF2C\uFF2B" << QStringList {"Shopping"};
        // The three conversations that contain "the" have update times 300, 200 and 100, hence
        // this order. Shopping, the newest of all, has no word that starts with it.
        QTest::newRow("newest first") << "the" << QStringList {"Quotes", "Rust lifetimes", "Trip to Zürich"};
        QTest::newRow("no match") << "submarine" << none;
        QTest::newRow("query syntax is text") << "NEAR(x) OR" << QStringList {"Quotes"};
        // Read as an operator, OR would find Quotes by "hello" and Shopping by "milk". Taken as
        // plain words, all of them have to occur in one conversation, and none has them all.
        QTest::newRow("quotes cannot escape") << "hello\" OR \"milk" << none;
        // An open quote starts a phrase up to the end of the text, and a phrase has no prefix
        // match: "wor" isn't a whole word in the history, "world" in the next row is.
        QTest::newRow("unclosed quote") << "\"hello wor" << none;
        QTest::newRow("unclosed quote, whole words") << "\"hello world" << QStringList {"Quotes"};
        // Without a letter or digit no term is left, and a query without terms finds nothing
        // rather than everything.
        QTest::newRow("nothing to find") << "* -" << none;
    }
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        SearchIndex index(indexPath(), historyPath());
        QVERIFY2(index.isOpen(), qPrintable(index.problem()));
        // The index is new and empty at this point; sync fills it from the entries of the history.
        index.sync(entriesOf(historyPath(), fixedHistory()));
        QCOMPARE(titlesOf(index.find(SearchQuery::parse(query))), titles);
        // A failed query could also give an empty list, so the rows that expect no titles mean
        // something only if no problem was reported.
        QVERIFY2(index.problem().isEmpty(), qPrintable(index.problem()));
    }

    void snippetsShowTheFirstMatchHighlighted()
    {
        SearchIndex index(indexPath(), historyPath());
        index.sync(entriesOf(historyPath(), fixedHistory()));
        const SearchHits hits = index.find(SearchQuery::parse(QStringLiteral("creme cafe")));
        QCOMPARE(hits.size(), 1);
        const SearchHit &hit = hits.first();
        QVERIFY2(hit.snippet.contains(QStringLiteral("café by the lake; its crème brûlée")), qPrintable(hit.snippet));
        QStringList marked;
        // Each highlight is a pair of start and end offsets into the snippet, the end not
        // included. The pairs follow the text and not the query, so "café" comes before "crème"
        // although it was typed second.
        for (const auto &[start, end] : hit.highlights)
            marked.append(hit.snippet.mid(start, end - start));
        QCOMPARE(marked, (QStringList {"café", "crème"}));
        // Markup is ours: the text in it is escaped.
        SearchHit hostile = hit;
        hostile.snippet = QStringLiteral("<img src=x> café");
        // The offsets count in the unescaped snippet, where "café" runs from 12 to 16. Escaping
        // the two angle brackets adds 6 characters, so applying the offsets to the escaped text
        // would mark the wrong place.
        hostile.highlights = {{12, 16}};
        QCOMPARE(SearchResultModel::markup(hostile), QStringLiteral("&lt;img src=x&gt; <b>café</b>"));

        // Far into a long text, the snippet is around the match, on one line.
        const QString text = QStringLiteral("word ").repeated(3000) + QStringLiteral("needle\nhere");
        // 15,000 characters stand before the match. The snippet is cut and starts with an
        // ellipsis, the line feed becomes a space, and the highlight is counted from the start of
        // the cut snippet.
        const auto [snippet, highlights] = SearchIndex::snippetOf(text, {QStringLiteral("needle")});
        QVERIFY(snippet.startsWith(u'…'));
        QVERIFY(snippet.contains(QStringLiteral("needle here")));
        QCOMPARE(highlights.size(), 1);
        QCOMPARE(snippet.mid(highlights.first().first, 6), QStringLiteral("needle"));
    }

    // Whatever stands at the index's place, or whichever file or format it was made for, the
    // next sync answers from the history it is given. The tampered cases keep every conversation's
    // row but lose the words: only a rebuild finds them again.
    void rebuiltFromTheHistory_data()
    {
        // The column holds either one of the words "deleted" and "garbage" or SQL to run on a
        // finished index; rebuiltFromTheHistory tells them apart by comparing the text.
        QTest::addColumn<QString>("before");
        QTest::newRow("deleted") << "deleted";
        // FTS5 takes a value inserted into the column named like the table as a command, and
        // 'delete-all' empties its word index. Without that step the old words would still answer,
        // and the test would pass without a rebuild.
        QTest::newRow("made for another file") << "UPDATE meta SET value = '/elsewhere/conversations.json' WHERE key = "
                                                  "'history'; INSERT INTO terms(terms) VALUES ('delete-all')";
        QTest::newRow("another format")
            << "UPDATE meta SET value = '0' WHERE key = 'format'; INSERT INTO terms(terms) VALUES ('delete-all')";
        QTest::newRow("not a database") << "garbage";
    }
    void rebuiltFromTheHistory()
    {
        QFETCH(QString, before);
        const HistoryEntries entries = entriesOf(historyPath(), fixedHistory());
        {
            // Builds a complete index and closes it at the end of the block, so that what follows
            // changes a finished file nobody holds open.
            SearchIndex index(indexPath(), historyPath());
            index.sync(entries);
        }
        const auto removeFiles = [&] {
            // SQLite may keep a write-ahead log and a shared-memory file beside the database. They
            // belong to the old index, so they go with it.
            for (const QString suffix : {"", "-wal", "-shm"})
                QFile::remove(indexPath() + suffix);
        };
        if (before == QStringLiteral("deleted")) {
            removeFiles();
        } else if (before == QStringLiteral("garbage")) {
            removeFiles();
            // 20 bytes repeated 400 times make 8000 bytes, more than the 100-byte header of an
            // SQLite file, so it isn't taken for an empty or cut-off database.
            QVERIFY(TestHome::writeFile(indexPath(), QByteArray("not an index at all ").repeated(400)));
        } else {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(indexPath()).constData(), &db), SQLITE_OK);
            // The result is kept and compared only after the close, because a failing QCOMPARE
            // returns at once and would leave the connection open.
            const int rc = sqlite3_exec(db, before.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(rc, SQLITE_OK);
        }
        SearchIndex index(indexPath(), historyPath());
        // Opening has to succeed in every row, over garbage and over a missing file too; filling
        // the index is left to sync.
        QVERIFY2(index.isOpen(), qPrintable(index.problem()));
        index.sync(entries);
        // The entries are the same as in the first sync. An index that trusted its rows and
        // skipped unchanged conversations would find no words here. Two queries with different
        // answers show that more than one conversation came back.
        QCOMPARE(titlesOf(index.find(SearchQuery::parse(QStringLiteral("milk")))), QStringList {"Shopping"});
        QCOMPARE(titlesOf(index.find(SearchQuery::parse(QStringLiteral("lake")))), QStringList {"Trip to Zürich"});
    }

    // The window's search follows what the store does: a sent turn, a rename, a deletion, an
    // import, and the search field shows only the answer to its current text.
    void followsTheStore()
    {
        ConversationStore store(historyPath());
        store.merge(fixedHistory());
        // Declared after the store it is given, so it is destroyed first. The model tester below
        // is in turn destroyed before the search that provides its model.
        ConversationSearch search;
        // Watches the result model through all the changes that follow and reports inconsistent
        // signals or indexes as test failures.
        QAbstractItemModelTester tester(search.results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        search.setChats(&store);
        QCOMPARE(searched(search, QStringLiteral("milk")), QStringList {"Shopping"});

        const QUuid trip = fixedHistory().constFirst().id;
        Q_UNUSED(trip);
        // The id is looked up by title in this store. A null id would mean that the merge had lost
        // the conversation.
        const QUuid shopping = [&] {
            for (const ConversationSummary &summary : store.summaries())
                if (summary.title == QStringLiteral("Shopping"))
                    return summary.id;
            return QUuid();
        }();
        // updateMessages takes the complete list, so the messages are copied, extended by one and
        // handed back whole.
        ChatMessages messages = store.conversation(shopping)->messages;
        messages.append(message(ChatRole::user, QStringLiteral("and some oranges")));
        store.updateMessages(shopping, messages);
        QCOMPARE(searched(search, QStringLiteral("oranges")), QStringList {"Shopping"});

        // "groceries milk" needs the new title and an old message together. "shopping" stood only
        // in the title, so finding nothing shows that the old title left the index.
        store.rename(shopping, QStringLiteral("Groceries"));
        QCOMPARE(searched(search, QStringLiteral("groceries milk")), QStringList {"Groceries"});
        QCOMPARE(searched(search, QStringLiteral("shopping")), QStringList {});

        // An update time of 50 is older than anything in the fixed history, so the import comes
        // second behind Groceries.
        Conversation imported = Conversation::make(std::nullopt, Timestamp {50});
        imported.title = QStringLiteral("Imported notes");
        imported.messages = {message(ChatRole::user, QStringLiteral("oranges from the import"))};
        store.merge({imported});
        QCOMPARE(searched(search, QStringLiteral("oranges")), (QStringList {"Groceries", "Imported notes"}));

        store.remove(shopping);
        QCOMPARE(searched(search, QStringLiteral("oranges")), QStringList {"Imported notes"});

        // Opening a result selects its conversation and hands the text on to find in it.
        QSignalSpy opened(&search, &ConversationSearch::opened);
        // Row 0 is taken from the answer to the last search, "oranges", whose only hit is the
        // import. The signal's second argument carries that same search text.
        QCOMPARE(search.open(0), JsonRead::uuidString(imported.id));
        QCOMPARE(store.selectedID(), imported.id);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toString(), QStringLiteral("oranges"));

        // Text typed quickly: whatever answers come, the list ends with the last text's.
        search.flush();
        // Six texts are set without waiting in between, so answers to earlier ones may still be
        // under way. isAnswered must hold only for the last, whose single row is the trip.
        for (const QString text : {"m", "mi", "mil", "milk", "zur", "zurich"})
            search.setText(text);
        QVERIFY(QTest::qWaitFor([&] { return search.isAnswered(); }, waitMs));
        QCOMPARE(search.results()->rowCount(), 1);
        QCOMPARE(search.results()->index(0).data(SearchResultModel::TitleRole).toString(),
                 QStringLiteral("Trip to Zürich"));
        // Clearing takes effect at once: the rows are gone without another wait on the event loop.
        search.clear();
        QCOMPARE(search.results()->rowCount(), 0);
        QVERIFY(!search.isActive());
        store.flush();
    }

    // A window started on a history of which the index knows nothing finds everything in it
    // once the build ran, and only indexes what changed after.
    void aWindowBuildsTheIndexOnce()
    {
        {
            // Writes the history only, with no search attached, so the window below starts without
            // an index.
            ConversationStore store(historyPath());
            store.merge(fixedHistory());
            store.flush();
        }
        // The store loads in the background, so setChats may get it before its conversations are
        // there. The search has to pick them up once loading ends.
        ConversationStore store(historyPath(), StoreAccess::readWrite, ConversationStore::Loading::inBackground);
        ConversationSearch search;
        search.setChats(&store);
        QVERIFY(QTest::qWaitFor([&] { return store.isLoaded(); }, waitMs));
        QCOMPARE(searched(search, QStringLiteral("bread")), QStringList {"Shopping"});

        // Opens the same index file a second time while the window's search still exists. Zero
        // conversations indexed and zero removed show that the file already matches the store, so
        // nothing is built twice.
        SearchIndex again(indexPath(), historyPath());
        const auto counts = again.sync(store.model()->entries());
        QCOMPARE(counts.indexed, 0);
        QCOMPARE(counts.removed, 0);
    }
};

// Creates a QCoreApplication without a GUI, which gives the asynchronous tests the event loop they
// wait on.
QTEST_GUILESS_MAIN(SearchIndexTest)
#include "tst_searchindex.moc"
