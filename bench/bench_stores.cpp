// Conversation store on large histories: 100, 1,000, 5,000 and 10,000 conversations of 20
// messages of about 1,500 characters (or the counts given as arguments). For each, in a fresh
// process so memory is its own: the time the caller waits for a store that loads in the
// background, until its first screen of titles and until all are listed, a whole load, the GUI-thread time of one
// turn's two saves (the user's message, then the reply), the writer thread's time for them, the bytes copied from the
// last file against those encoded, and the resident memory once idle. Pin it to two cores with `taskset -c 0,1
// bench_stores`.
#include "largehistory.h"
#include "model/conversationstore.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int messagesPerConversation = 20;
constexpr int turns = 9;

qint64 timeNs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

double ms(qint64 nanos)
{
    return double(nanos) / 1e6;
}

struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spreadOf(QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return {ms(nanos.first()), ms(nanos.at(nanos.size() / 2)), ms(nanos.last())};
}

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// One history size, measured in this process.
int measure(const QString &path)
{
    const qint64 fileBytes = QFileInfo(path).size();

    // Background loading: what the window's thread waits for, and when the titles are there.
    QList<qint64> constructs;
    QList<qint64> firstScreens;
    QList<qint64> listed;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        ConversationStore store(path, StoreAccess::readWrite, ConversationStore::Loading::inBackground);
        constructs.append(timer.nsecsElapsed());
        qint64 firstScreen = -1;
        QObject::connect(store.model(), &QAbstractItemModel::rowsInserted, &store, [&] {
            if (firstScreen < 0)
                firstScreen = timer.nsecsElapsed();
        });
        if (!store.isLoaded()) {
            QEventLoop loop;
            QObject::connect(&store, &ConversationStore::loaded, &loop, &QEventLoop::quit);
            loop.exec();
        }
        listed.append(timer.nsecsElapsed());
        firstScreens.append(firstScreen < 0 ? listed.last() : firstScreen);
    }
    QList<qint64> wholeLoads;
    for (int i = 0; i < 3; ++i)
        wholeLoads.append(timeNs([&] { ConversationStore store(path); }));

    ConversationStore store(path);
    QList<qint64> guiTurns;
    QList<qint64> guiWorst;
    QList<qint64> writerTurns;
    qint64 copied = 0;
    qint64 encoded = 0;
    for (int i = 0; i < turns; ++i) {
        // A conversation from the middle of the list gets a turn: it is opened, the user's
        // message is saved, then the reply.
        const QUuid id = store.model()->entries().at(store.model()->rowCount() / 2).summary.id;
        qint64 gui = 0;
        qint64 worst = 0;
        qint64 writer = 0;
        ChatMessages messages = store.conversation(id)->messages;
        for (const ChatRole role : {ChatRole::user, ChatRole::assistant}) {
            messages.append(ChatMessage::make(role, LargeHistory::replyText(i)));
            // All the GUI thread does for a save: the writer gets the list when the save is due.
            const qint64 step = timeNs([&] { store.updateMessages(id, messages); });
            gui += step;
            worst = std::max(worst, step);
            store.flush();
            writer += store.lastSaveCost().writerNanoseconds;
            copied = store.lastSaveCost().bytesCopied;
            encoded = store.lastSaveCost().bytesEncoded;
        }
        guiTurns.append(gui);
        guiWorst.append(worst);
        writerTurns.append(writer);
    }
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const double rss = residentMB();

    const Spread construct = spreadOf(constructs);
    const Spread screen = spreadOf(firstScreens);
    const Spread titles = spreadOf(listed);
    const Spread whole = spreadOf(wholeLoads);
    const Spread gui = spreadOf(guiTurns);
    const Spread worst = spreadOf(guiWorst);
    const Spread writer = spreadOf(writerTurns);
    std::printf("%6lld conversations, file %7.1f MB\n", static_cast<long long>(store.model()->rowCount()),
                double(fileBytes) / 1e6);
    std::printf("  background load, caller waits:      min %8.2f  median %8.2f  max %8.2f ms\n", construct.min,
                construct.median, construct.max);
    std::printf("  background load, first screen:      min %8.2f  median %8.2f  max %8.2f ms\n", screen.min,
                screen.median, screen.max);
    std::printf("  background load, all titles listed: min %8.2f  median %8.2f  max %8.2f ms\n", titles.min,
                titles.median, titles.max);
    std::printf("  whole load (Loading::whole):        min %8.2f  median %8.2f  max %8.2f ms\n", whole.min,
                whole.median, whole.max);
    std::printf("  GUI thread, one turn's two saves:   min %8.3f  median %8.3f  max %8.3f ms\n", gui.min, gui.median,
                gui.max);
    std::printf("  GUI thread, longest single save:    min %8.3f  median %8.3f  max %8.3f ms\n", worst.min,
                worst.median, worst.max);
    std::printf("  writer thread, one turn's saves:    min %8.2f  median %8.2f  max %8.2f ms\n", writer.min,
                writer.median, writer.max);
    std::printf("  last save: %lld bytes copied from the last file, %lld bytes encoded\n",
                static_cast<long long>(copied), static_cast<long long>(encoded));
    std::printf("  idle RSS after the turns: %.1f MB\n", rss);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--measure"))
        return measure(args.value(2));

    QList<int> counts;
    for (qsizetype i = 1; i < args.size(); ++i)
        counts.append(args.at(i).toInt());
    if (counts.isEmpty())
        counts = {0, 100, 1000, 5000, 10000};
    TestHome home;
    std::printf("conversation store, %d messages of ~1,500 characters per conversation; %d turns each\n",
                messagesPerConversation, turns);
    for (const int count : counts) {
        const QString path = home.dataDir() + QStringLiteral("/Orvane/conversations.json");
        QFile::remove(path);
        if (count > 0 && !LargeHistory::writeFile(path, count, messagesPerConversation)) {
            std::printf("could not write the history\n");
            return 1;
        }
        if (count == 0)
            ConversationStore(path).newChat(std::nullopt);
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
        run.waitForFinished(-1);
    }
    return 0;
}
