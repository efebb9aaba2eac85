// Search over a large history (10,000 conversations of the stores benchmark's kind; the message
// count per conversation is the first argument, 20 by default). Prints the index build time from
// nothing, its size on disk, the time from a keystroke to the answer shown for queries of two or
// more characters once the index exists, and the index update after one more turn.
#include "engine/conversationsearch.h"
#include "largehistory.h"
#include "model/conversationstore.h"
#include "search/searchindex.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int conversationCount = 10000;

struct Figures
{
    double min = 0;
    double median = 0;
    double max = 0;
};

Figures figuresOf(QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return {double(nanos.first()) / 1e6, double(nanos.at(nanos.size() / 2)) / 1e6, double(nanos.last()) / 1e6};
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-44s min %8.2f  median %8.2f  max %8.2f ms\n", what, figures.min, figures.median, figures.max);
}

qint64 sizeOf(const QString &indexPath)
{
    return QFileInfo(indexPath).size() + QFileInfo(indexPath + QStringLiteral("-wal")).size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    TestHome home;
    const QString path = home.conversationsPath();
    {
        ConversationStore seed(path);
        seed.merge(LargeHistory::make(conversationCount, messages));
        seed.flush();
    }
    std::printf("history: %d conversations of %d messages, %.1f MB\n", conversationCount, messages,
                double(QFileInfo(path).size()) / 1e6);
    const QString indexPath = SearchIndex::defaultPath(path);

    ConversationStore store(path);
    {
        // The window's way: in the background, from nothing.
        ConversationSearch search;
        QElapsedTimer timer;
        timer.start();
        search.setChats(&store);
        search.flush();
        std::printf("index build from nothing (worker thread): %.2f s, %.1f MB on disk\n",
                    double(timer.nsecsElapsed()) / 1e9, double(sizeOf(indexPath)) / 1e6);
    }

    ConversationSearch search;
    search.setChats(&store);
    search.flush();
    const QStringList queries {QStringLiteral("ca"),
                               QStringLiteral("cache"),
                               QStringLiteral("case 4242"),
                               QStringLiteral("\"case 777\""),
                               QStringLiteral("encoded printf"),
                               QStringLiteral("zq"),
                               QStringLiteral("conversation 99")};
    QList<qint64> all;
    for (const QString &query : queries) {
        QList<qint64> times;
        for (int run = 0; run < 15; ++run) {
            search.setText(QString());
            QElapsedTimer timer;
            timer.start();
            search.setText(query);
            while (!search.isAnswered())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            times.append(timer.nsecsElapsed());
        }
        all += times;
        print(qPrintable(
                  QStringLiteral("keystroke to answer \"%1\" (%2 shown)").arg(query).arg(search.results()->rowCount())),
              figuresOf(times));
    }
    print("keystroke to answer, every query", figuresOf(all));

    // One more turn in the newest conversation, indexed on the worker.
    QList<qint64> updates;
    const QUuid id = store.summaries().first().id;
    for (int turn = 0; turn < 15; ++turn) {
        ChatMessages messages = store.conversation(id)->messages;
        messages.append(ChatMessage::make(ChatRole::user, LargeHistory::replyText(turn)));
        messages.append(ChatMessage::make(ChatRole::assistant, LargeHistory::replyText(turn + 1)));
        QElapsedTimer timer;
        timer.start();
        store.updateMessages(id, messages);
        search.flush();
        updates.append(timer.nsecsElapsed());
    }
    print("index update after one turn", figuresOf(updates));
    store.flush();
    return 0;
}
