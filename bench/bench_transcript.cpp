// The real main window, offscreen: replies of 10,000, 100,000 and 1,000,000 characters with
// headings, lists, code blocks and tables streamed from the local provider server at about 2,000
// deltas per second; a conversation of 500 messages scrolled from top to bottom; and hostile
// replies (one 200,000-character word, emphasis runs 10,000 and 20,000 deep) streamed until they
// are stored. For each run it prints the median, 99th-percentile and longest frame time (the main
// thread's time for one frame: polish, sync and render, software rasterisation included under
// offscreen), the frames over 16 ms, the longest main-thread event and the main thread's busiest
// 50 ms; for the streamed replies also the process's CPU time per 100,000 characters, and for the
// hostile ones the time from sending until the whole reply is in the conversation file's store.
// ORVANE_BENCH_STREAM_ONLY=1 runs the streaming part only; ORVANE_BENCH_SIZES=10000,100000
// picks the reply sizes.

#include "engine/chatviewmodel.h"
#include "engine/contentcontroller.h"
#include "engine/messagelistmodel.h"
#include "model/conversation.h"
#include "model/conversationstore.h"
#include "providerserver.h"
#include "windowharness.h"
#include "wirelines.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int deltaChars = 20;
constexpr int deltasPerPiece = 2; // two deltas every millisecond: 2,000 per second
constexpr int pieceDelayMs = 1;
constexpr qint64 bucketNs = 50'000'000;

QString section(int n)
{
    return QStringLiteral("## Part %1\n\nThis part explains **step %1** with `inline code` and a "
                          "[link](https://example.com/%1), long enough to wrap over a few lines of the bubble.\n\n"
                          "- first point of part %1\n- second point, a little longer than the first\n"
                          "1. ordered item\n2. another item\n\n> a quoted remark about part %1\n\n"
                          "```cpp\nint part%1(int x) {\n    // doubles x and adds the part\n"
                          "    return x * 2 + %1;\n}\n```\n\n"
                          "| Name | Value | Note |\n|---|---|---|\n| alpha | %1 | first |\n| beta | 42 | second |\n"
                          "| gamma | 7 |\n\n")
        .arg(n);
}

QString longReply(int chars)
{
    QString text = QStringLiteral("# A long reply\n\n");
    for (int n = 1; text.size() < chars; ++n)
        text += section(n);
    text.truncate(chars);
    return text;
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QString quantiles(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values.isEmpty() ? 0.0 : values[qsizetype(q * double(values.size() - 1))]; };
    return QString::asprintf("median %.2f ms, p99 %.2f ms, max %.2f ms", at(0.5), at(0.99), at(1.0));
}

// The main thread's time: each event it handles at top level (summed per 50 ms window) and each
// frame of the window, split at the scene graph's synchronisation into polish (layout) and
// sync + render.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (the server's, the network's) are not the window's work.
        if (!m_recording || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        // A frame is often sent from inside another event (the platform's update timer).
        const bool topLevel = m_depth++ == 0;
        const bool frame = event->type() == QEvent::UpdateRequest && qobject_cast<QQuickWindow *>(receiver);
        const qint64 start = m_clock.nsecsElapsed();
        const bool handled = QGuiApplication::notify(receiver, event);
        const qint64 end = m_clock.nsecsElapsed();
        --m_depth;
        if (topLevel) {
            addBusy(start, end);
            m_longestEvent = std::max(m_longestEvent, end - start);
            // ORVANE_BENCH_TRACE=1 names every event over 16 ms, to see where the time goes.
            if (m_trace && end - start > 16'000'000)
                std::fprintf(stderr, "  slow event at %.3f s: %.1f ms, type %d to %s\n", double(start) / 1e9,
                             double(end - start) / 1e6, int(event->type()), receiver->metaObject()->className());
        }
        if (frame) {
            m_frames.append(double(end - start) / 1e6);
            if (m_syncAt > start) {
                m_polish.append(double(m_syncAt - start) / 1e6);
                m_render.append(double(end - m_syncAt) / 1e6);
            }
        }
        return handled;
    }

    void watch(QQuickWindow *window)
    {
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window, [this] { m_syncAt = m_clock.nsecsElapsed(); },
            Qt::DirectConnection);
    }

    void startRecording()
    {
        m_frames.clear();
        m_polish.clear();
        m_render.clear();
        m_buckets.clear();
        m_longestEvent = 0;
        m_clock.start();
        m_recording = true;
    }
    void stopRecording() { m_recording = false; }

    void print(const char *run, double seconds) const
    {
        const qint64 busiest = m_buckets.isEmpty() ? 0 : *std::max_element(m_buckets.begin(), m_buckets.end());
        const auto over = std::count_if(m_frames.begin(), m_frames.end(), [](double ms) { return ms > 16.0; });
        std::printf("%s: %lld frames in %.1f s, %lld over 16 ms\n", run, qlonglong(m_frames.size()), seconds,
                    qlonglong(over));
        std::printf("  frame time: %s\n", qPrintable(quantiles(m_frames)));
        std::printf("  longest main-thread event: %.1f ms\n", double(m_longestEvent) / 1e6);
        std::printf("    polish: %s\n", qPrintable(quantiles(m_polish)));
        std::printf("    sync + render: %s\n", qPrintable(quantiles(m_render)));
        std::printf("  main thread's busiest 50 ms: %.1f ms busy\n", double(busiest) / 1e6);
    }

private:
    void addBusy(qint64 start, qint64 end)
    {
        while (start < end) {
            const qsizetype bucket = qsizetype(start / bucketNs);
            const qint64 until = std::min(end, (bucket + 1) * bucketNs);
            if (m_buckets.size() <= bucket)
                m_buckets.resize(bucket + 1, 0);
            m_buckets[bucket] += until - start;
            start = until;
        }
    }

    QElapsedTimer m_clock;
    bool m_recording = false;
    int m_depth = 0;
    qint64 m_syncAt = 0;
    qint64 m_longestEvent = 0;
    const bool m_trace = qEnvironmentVariableIsSet("ORVANE_BENCH_TRACE");
    QList<double> m_frames;
    QList<double> m_polish;
    QList<double> m_render;
    QList<qint64> m_buckets;
};

// The local provider server on a thread of its own, so its pace does not depend on the window's
// frames on the main thread.
class ServerThread
{
public:
    explicit ServerThread(const ServerReply &reply)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [&] {
                m_server = new ProviderServer;
                m_server->setChatReply(ProviderWire::openAI, reply);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    Provider provider() const { return m_server->provider(ProviderWire::openAI); }

private:
    QThread m_thread;
    QObject m_anchor;
    ProviderServer *m_server = nullptr;
};

ServerReply streamedReply(const QString &reply, int deltaCount, int chars)
{
    return ServerReply::generated([reply, deltaCount, chars](qsizetype piece) -> std::optional<QByteArray> {
               const int first = int(piece) * deltasPerPiece;
               if (first > deltaCount)
                   return std::nullopt;
               if (first >= deltaCount)
                   return QByteArray("data: [DONE]\n");
               QByteArray lines;
               for (int i = first; i < std::min(first + deltasPerPiece, deltaCount); ++i)
                   lines += WireLines::openAIDelta(reply.mid(qsizetype(i) * chars, chars)) + '\n';
               return lines;
           })
        .withDelay(pieceDelayMs);
}

// Streams `reply` in deltas of `chars` characters; prints the run's figures under `name`.
void streamRun(TimedApplication &app, const char *name, const QString &reply, int chars)
{
    const int deltaCount = int((reply.size() + chars - 1) / chars);
    ServerThread server(streamedReply(reply, deltaCount, chars));

    WindowHarness harness;
    harness.seedProviders({server.provider()});
    harness.seedConversations({Conversation::make(std::nullopt)});
    if (!harness.start()) {
        std::fputs("the main window did not start\n", stderr);
        return;
    }
    auto *controller = harness.controller<ContentController>(QStringLiteral("contentController"));
    ChatViewModel *chat = controller->chat();
    app.watch(harness.mainWindow());

    ConversationStore &store = harness.conversations();
    const auto stored = [&] {
        const std::optional<Conversation> selected = store.selected();
        return selected && !selected->messages.isEmpty() && selected->messages.last().content == reply;
    };
    QElapsedTimer elapsed;
    app.startRecording();
    const double cpuBefore = processCpuSeconds();
    elapsed.start();
    chat->setInput(QStringLiteral("Write a long answer"));
    controller->send();
    // A reply still streaming or unstored at the deadline is reported as incomplete below.
    (void)QTest::qWaitFor([&] { return !chat->isStreaming() && stored(); }, 300000);
    const qint64 storedAfter = elapsed.elapsed();
    const double cpu = processCpuSeconds() - cpuBefore;
    QTest::qWait(200);
    app.stopRecording();
    const bool complete = stored();
    app.print(name, double(elapsed.elapsed()) / 1000);
    std::printf("  reply of %lld characters in %d deltas%s, stored after %.2f s\n", qlonglong(reply.size()), deltaCount,
                complete ? "" : " (incomplete!)", double(storedAfter) / 1000);
    std::printf("  process CPU time: %.2f s, %.3f s per 100,000 characters\n", cpu,
                cpu * 100000.0 / double(std::max<qsizetype>(1, reply.size())));
    // An idle window draws nothing: frames drawn in the second after the reply settled.
    int idleFrames = 0;
    QTest::qWait(1000);
    const QMetaObject::Connection counting
        = QObject::connect(harness.mainWindow(), &QQuickWindow::frameSwapped, [&] { ++idleFrames; });
    QTest::qWait(1000);
    QObject::disconnect(counting);
    std::printf("  %d frames drawn in one idle second afterwards\n", idleFrames);
    // Only the rows near the viewport should exist, however long the reply.
    QQuickItem *list = harness.item(QStringLiteral("transcriptList"));
    const auto *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    std::printf("  %d transcript rows, %lld row items alive\n", list ? list->property("count").toInt() : 0,
                content ? qlonglong(content->childItems().size()) : 0LL);
}

void scrollRun(TimedApplication &app)
{
    ChatMessages messages;
    for (int i = 0; i < 250; ++i) {
        messages.append(
            ChatMessage::make(ChatRole::user, QStringLiteral("Question %1: how does **this** work?").arg(i)));
        messages.append(
            ChatMessage::make(ChatRole::assistant, section(i).left(200 + (i % 5) * 150), TokenUsage {12, 34, 46}));
    }
    Conversation conversation = Conversation::make(std::nullopt);
    conversation.messages = messages;

    ProviderServer server;
    WindowHarness harness;
    harness.seedConversations({conversation});
    harness.seedProviders({server.provider(ProviderWire::openAI)});
    if (!harness.start()) {
        std::fputs("the main window did not start\n", stderr);
        return;
    }
    QQuickItem *list = harness.item(QStringLiteral("transcriptList"));
    app.watch(harness.mainWindow());
    QTest::qWait(500);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QTest::qWait(300);

    // About a wheel notch per frame, as a user flinging through the whole conversation.
    QElapsedTimer elapsed;
    app.startRecording();
    elapsed.start();
    int steps = 0;
    while (!list->property("atYEnd").toBool() && steps < 20000) {
        list->setProperty("contentY", list->property("contentY").toReal() + 60);
        QTest::qWait(16);
        ++steps;
    }
    app.stopRecording();
    app.print("scrolling 500 messages", double(elapsed.elapsed()) / 1000);
    std::printf("  %d steps of 60 px\n", steps);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Orvane"));
    QGuiApplication::setApplicationName(QStringLiteral("Orvane"));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QList<int> sizes {10000, 100000, 1000000};
    if (qEnvironmentVariableIsSet("ORVANE_BENCH_SIZES")) {
        sizes.clear();
        for (const QString &size : qEnvironmentVariable("ORVANE_BENCH_SIZES").split(u',', Qt::SkipEmptyParts))
            sizes.append(size.toInt());
    }
    for (int size : sizes) {
        const QByteArray name = QStringLiteral("streaming %1 characters").arg(size).toUtf8();
        streamRun(app, name.constData(), longReply(size), deltaChars);
    }
    if (qEnvironmentVariableIsSet("ORVANE_BENCH_STREAM_ONLY"))
        return 0;
    scrollRun(app);
    // Hostile replies, each in a few large deltas as a fast provider sends them.
    streamRun(app, "hostile: one 200,000-character word", QString(200000, u'w'), 20000);
    streamRun(app, "hostile: 10,000 * + x + 10,000 *", QString(10000, u'*') + u'x' + QString(10000, u'*'), 2000);
    streamRun(app, "hostile: 20,000 * + x + 20,000 *", QString(20000, u'*') + u'x' + QString(20000, u'*'), 4000);
    // Every span is a chip drawn behind the text, re-measured as the paragraph grows.
    streamRun(app, "hostile: 5,000 inline code spans", QStringLiteral("`x` ").repeated(5000), 200);
    return 0;
}
