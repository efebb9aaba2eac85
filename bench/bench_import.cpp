// Importing a ChatGPT export of 10,000 conversations of 10 messages (a chain of nodes, one
// edited question per conversation): prints the file size, the time to read it (parse and
// convert, the worker's part), and the time to apply it (snapshot and merge, the main thread's
// part) into an empty history and again into the history that already holds it.
#include "importing/historyimport.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int conversationCount = 10000;
constexpr int messagesPerConversation = 10;
// With five runs the median is a measured time and not an average: sorted index 5 / 2 = 2, with
// two runs on either side.
constexpr int runs = 5;

// Builds one entry of a conversation's mapping. The links are plain ids that nothing checks here,
// so the caller has to keep parent and children consistent in both directions.
QJsonObject node(const QString &id, const QString &parent, const QStringList &children, const QString &role,
                 const QString &text)
{
    QJsonArray childIds;
    for (const QString &child : children)
        childIds.append(child);
    const QJsonObject message {{QStringLiteral("id"), id},
                               {QStringLiteral("author"), QJsonObject {{QStringLiteral("role"), role}}},
                               {QStringLiteral("content"),
                                QJsonObject {{QStringLiteral("content_type"), QStringLiteral("text")},
                                             {QStringLiteral("parts"), QJsonArray {text}}}}};
    // An empty parent id marks the root and is written as JSON null, not as an empty string.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("message"), message},
            {QStringLiteral("parent"), parent.isEmpty() ? QJsonValue() : QJsonValue(parent)},
            {QStringLiteral("children"), childIds}};
}

QByteArray exportFile()
{
    // 50 characters repeated 6 times, so each message carries 300 characters of text.
    const QString text = QStringLiteral("A sentence of an ordinary chat message, repeated. ").repeated(6);
    QJsonArray conversations;
    for (int c = 0; c < conversationCount; ++c) {
        QJsonObject mapping;
        QString parent;
        QString last;
        for (int m = 0; m < messagesPerConversation; ++m) {
            const QString id = QStringLiteral("c%1-m%2").arg(c).arg(m);
            QStringList children;
            // The child's id is spelled out before that node exists, so this format must match the
            // one used for id above. The last message, m = 9, gets no children.
            if (m + 1 < messagesPerConversation)
                children.append(QStringLiteral("c%1-m%2").arg(c).arg(m + 1));
            // The fork: message 2 lists the edit node first and message 3 second, both with the
            // assistant role. The edit node is a leaf, while the chain goes on through message 3.
            if (m == 2)
                children.prepend(QStringLiteral("c%1-edit").arg(c));
            mapping.insert(
                id, node(id, parent, children, m % 2 ? QStringLiteral("assistant") : QStringLiteral("user"), text));
            parent = id;
            last = id;
        }
        const QString edit = QStringLiteral("c%1-edit").arg(c);
        mapping.insert(edit, node(edit, QStringLiteral("c%1-m2").arg(c), {}, QStringLiteral("assistant"), text));
        // The mapping holds 11 nodes: the chain of 10 and the edit node. current_node names the
        // chain's end, for example c0-m9, so the path back to the root passes message 3 and leaves
        // the edit node out. Creation times are one second apart, which gives each conversation
        // its own.
        conversations.append(QJsonObject {{QStringLiteral("id"), QStringLiteral("conversation-%1").arg(c)},
                                          {QStringLiteral("title"), QStringLiteral("Chat %1").arg(c)},
                                          {QStringLiteral("create_time"), 1700000000.0 + c},
                                          {QStringLiteral("update_time"), 1700000100.0 + c},
                                          {QStringLiteral("current_node"), last},
                                          {QStringLiteral("mapping"), mapping}});
    }
    return QJsonDocument(conversations).toJson(QJsonDocument::Compact);
}

qint64 timeNs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty,
// because first, at and last need an element.
void print(const char *what, QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    std::printf("%-36s min %8.1f ms  median %8.1f ms  max %8.1f ms\n", what, double(nanos.first()) / 1e6,
                double(nanos.at(nanos.size() / 2)) / 1e6, double(nanos.last()) / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const QString file = home.path() + QStringLiteral("/conversations.json");
    const QByteArray bytes = exportFile();
    if (!TestHome::writeFile(file, bytes))
        return 1;
    std::printf("export: %d conversations, %d messages each, %.1f MiB\n", conversationCount, messagesPerConversation,
                double(bytes.size()) / (1 << 20));

    QList<qint64> reads;
    // Declared outside the loop because each run overwrites it and the last result feeds the apply
    // runs below. The assignment is inside the timed call, so it counts towards the read time.
    ImportReading reading;
    for (int i = 0; i < runs; ++i)
        reads.append(timeNs([&] { reading = HistoryImport::read(file); }));
    // Must come before the apply loop, which dereferences history.
    if (!reading.history) {
        std::printf("read failed: %s\n", qPrintable(reading.problem));
        return 1;
    }
    print("read (worker thread)", reads);

    QList<qint64> intoEmpty;
    QList<qint64> again;
    for (int i = 0; i < runs; ++i) {
        // A path of its own for each run, so no run finds the conversations an earlier one
        // imported.
        const QString history = home.path() + QStringLiteral("/run%1/conversations.json").arg(i);
        ConversationStore store(history);
        store.newChat(std::nullopt);
        HistorySnapshots snapshots(history);
        intoEmpty.append(timeNs([&] { HistoryImport::apply(*reading.history, store, snapshots); }));
        // Uses the same store and snapshots as the line before, so it has to run second: by now
        // the store has already been through one import of this export.
        again.append(timeNs([&] { HistoryImport::apply(*reading.history, store, snapshots); }));
    }
    print("apply into a 1-conversation history", intoEmpty);
    print("apply the same export again", again);
    return 0;
}
