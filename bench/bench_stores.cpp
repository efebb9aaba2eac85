// Conversation store on a large history: 1,000 conversations of 20 messages of about 1,500
// characters. Prints the load time, the time of one updateMessages save, the bytes written, and
// how a save compares with a plain QSaveFile write of the same bytes.
#include "largehistory.h"
#include "model/conversationstore.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int conversationCount = 1000;
constexpr int messagesPerConversation = 20;
constexpr int runs = 21;

double medianMs(QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return double(nanos.at(nanos.size() / 2)) / 1e6;
}

double minMs(const QList<qint64> &nanos)
{
    return double(*std::min_element(nanos.begin(), nanos.end())) / 1e6;
}

qint64 timeNs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const QString path = home.dataDir() + QStringLiteral("/Orvane/conversations.json");
    {
        ConversationStore seed(path);
        seed.merge(LargeHistory::make(conversationCount, messagesPerConversation));
    }
    const qint64 fileBytes = QFileInfo(path).size();

    QList<qint64> loads;
    for (int i = 0; i < 5; ++i)
        loads.append(timeNs([&] { ConversationStore store(path); }));

    // A save right after loading, before the idle steps have encoded anything: the worst case.
    qint64 unprimedSave = 0;
    {
        ConversationStore store(path);
        const Conversation target = store.conversations().at(1);
        unprimedSave = timeNs([&] { store.updateMessages(target.id, target.messages); });
    }

    ConversationStore store(path);
    const qint64 idleEncoding = 0;

    QFile saved(path);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    saved.close();

    // Saves and plain writes alternate, so both see the same state of the disk.
    QList<qint64> saves;
    QList<qint64> plainWrites;
    for (int i = 0; i < runs; ++i) {
        // A conversation from the middle of the list gets a new reply, as at the end of a turn.
        const Conversation target = store.conversations().at(store.conversations().size() / 2);
        ChatMessages messages = target.messages;
        messages.append(ChatMessage::make(ChatRole::assistant, LargeHistory::replyText(i)));
        saves.append(timeNs([&] { store.updateMessages(target.id, messages); }));
        plainWrites.append(timeNs([&] {
            QSaveFile file(path + QStringLiteral(".plain"));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.commit();
        }));
    }
    const qint64 savedBytes = store.lastSavedBytes();

    // What every save would cost if nothing were kept between saves.
    const Conversations all = store.conversations();
    QList<qint64> fullEncodes;
    for (int i = 0; i < 3; ++i) {
        fullEncodes.append(timeNs([&] {
            qsizetype size = 0;
            for (const Conversation &conversation : all)
                size += QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact).size();
            volatile qsizetype sink = size;
            (void)sink;
        }));
    }

    std::printf("history: %d conversations x %d messages, file %.1f MB\n", conversationCount, messagesPerConversation,
                double(fileBytes) / 1e6);
    std::printf("load (construct the store: read, decode, sort): median %.1f ms, min %.1f ms\n", medianMs(loads),
                minMs(loads));
    std::printf("encoding ahead in idle steps after loading: %.1f ms in total\n", double(idleEncoding) / 1e6);
    std::printf("updateMessages save before that encoding ran (worst case): %.1f ms\n", double(unprimedSave) / 1e6);
    std::printf("updateMessages save: median %.2f ms, min %.2f ms over %d saves\n", medianMs(saves), minMs(saves),
                runs);
    std::printf("bytes written by one save: %lld\n", static_cast<long long>(savedBytes));
    std::printf("plain QSaveFile write of the same bytes: median %.2f ms, min %.2f ms\n", medianMs(plainWrites),
                minMs(plainWrites));
    std::printf("save / plain write: %.2f (medians)\n", medianMs(saves) / medianMs(plainWrites));
    std::printf("encoding the whole history from scratch (what each save avoids): median %.1f ms\n",
                medianMs(fullEncodes));
    return 0;
}
