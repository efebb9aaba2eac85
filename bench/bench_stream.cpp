// Reply stream figures: how fast parseSSELine reads a large stream of each wire, and how long a
// line takes from the local server writing it to the event arriving at the consumer.
#include "providerserver.h"
#include "services/chatservice.h"
#include "services/linesplitter.h"
#include "services/ssewire.h"
#include "wirelines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Measures reply reading at two levels. The parse part works on bytes held in memory, with no
// network, and compares parsing alone with splitting, decoding and parsing together. The latency
// part sends deltas through the local HTTP server; the text of each delta is the clock value at
// its creation, which the consumer subtracts from its own reading. That works because both sides
// run in this process and read this same steady clock.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Token-sized pieces of prose with some markdown, code and non-ASCII text.
QStringList deltas(int count)
{
    // Splitting at the bars keeps leading spaces and newlines as part of the pieces, so some
    // deltas are only line breaks, which the wire has to escape.
    const QStringList words
        = QStringLiteral(
              "Here is| a| short| answer|:|\n\n|```|cpp|\n|int| main|()| {| return| 0|; }|\n```|\n|- **Café**| "
              "naïve| façade| — |“quotes”| and| emoji| 😊|.| The| result| is| `42`|.")
              .split(u'|');
    QStringList result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(words.at(i % words.size()));
    return result;
}

// Times the same lines twice: first already decoded, then from raw bytes. The difference is the
// cost of cutting and decoding.
void parseBenchmark(ProviderWire wire, const char *label)
{
    const QList<QByteArray> rawLines = WireLines::reply(wire, deltas(100000), {1200, 100000, 101200});
    QByteArray body;
    for (const QByteArray &line : rawLines)
        body += line + '\n';
    // Decoded before the timer starts, so the first figure holds parsing only.
    QStringList lines;
    for (const QByteArray &line : rawLines)
        lines.append(QString::fromUtf8(line));

    int events = 0;
    QElapsedTimer timer;
    timer.start();
    // Adds 1 for a line that yields something and 0 otherwise, which also puts the parser's result
    // to use.
    for (const QString &line : lines)
        events += SseWire::parseSSELine(line, wire).kind != SseWire::Parsed::Kind::nothing;
    const double parseSeconds = timer.nsecsElapsed() / 1e9;

    // The whole read path: bytes cut into lines, decoded, parsed (in 16 KiB reads).
    timer.restart();
    // One splitter serves all reads, because a line can begin in one read and end in the next.
    LineSplitter splitter;
    int fromBytes = 0;
    // mid() shortens the last read by itself: 40,000 bytes become reads of 16,384, 16,384 and
    // 7,232.
    for (qsizetype at = 0; at < body.size(); at += 16384) {
        // Decoding waits until a line is complete, so a read that ends in the middle of a
        // multi-byte character does no harm.
        for (const QByteArray &line : splitter.push(body.mid(at, 16384)))
            fromBytes += SseWire::parseSSELine(QString::fromUtf8(line), wire).kind != SseWire::Parsed::Kind::nothing;
    }
    const double pathSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("parseSSELine %-9s %7lld lines (%5.1f MB, %d events): %9.0f lines/s parse only, "
                "%9.0f lines/s (%5.1f MB/s) from bytes\n",
                label, static_cast<long long>(lines.size()), body.size() / 1e6, events, lines.size() / parseSeconds,
                lines.size() / pathSeconds, body.size() / 1e6 / pathSeconds);
    // Both passes saw the same lines, so differing counts mean the byte path lost, merged or broke
    // some of them.
    if (fromBytes != events)
        std::printf("  (mismatch: %d events from bytes)\n", fromBytes);
}

// Each delta carries the time the server wrote it; the consumer subtracts it on arrival.
struct Latency
{
    QList<double> microseconds;
    // Together with lastArrival this spans the whole run, for the rate of the back-to-back case.
    qint64 firstWrite = 0;
    qint64 lastArrival = 0;
};

// Runs one reply to its end in a nested event loop that drives both the server and the consumer.
// On failure it prints the error and returns what had arrived by then.
Latency streamThroughServer(ProviderWire wire, int lines, int delayMs)
{
    ProviderServer server;
    Latency latency;
    server.setChatReply(
        wire,
        ServerReply::generated([wire, lines, &latency](qsizetype index) -> std::optional<QByteArray> {
            // For 1,000 lines, indexes 0 to 999 give stamped deltas, 1000 gives the wire's end
            // marker, and 1001 ends the body.
            if (index > lines)
                return std::nullopt;
            if (index == lines)
                return QByteArray(wire == ProviderWire::openAI ? "data: [DONE]\n\n"
                                                               : "data: {\"type\":\"message_stop\"}\n\n");
            // Read before the line is formatted, so building the JSON counts as part of the
            // latency.
            const qint64 written = nowNs();
            if (index == 0)
                latency.firstWrite = written;
            const QString stamp = QString::number(written);
            return (wire == ProviderWire::openAI ? WireLines::openAIDelta(stamp) : WireLines::anthropicDelta(stamp))
                + "\n\n";
        }).withDelay(delayMs));

    QNetworkAccessManager network;
    ChatStream *stream = ChatService(&network).stream(server.provider(wire), {}, &network);
    QEventLoop loop;
    QObject::connect(stream, &ChatStream::eventReceived, stream, [&latency](const ChatEvent &event) {
        // The clock is read first, so converting the stamp and growing the list stay out of this
        // event's latency.
        const qint64 arrived = nowNs();
        latency.microseconds.append((arrived - event.text.toLongLong()) / 1e3);
        latency.lastArrival = arrived;
    });
    // Either outcome has to quit the loop, or exec() below would not return.
    QObject::connect(stream, &ChatStream::finished, &loop, &QEventLoop::quit);
    QObject::connect(stream, &ChatStream::failed, &loop, [&loop](const ChatServiceError &error) {
        std::printf("stream failed: %s\n", qPrintable(error.description()));
        loop.quit();
    });
    loop.exec();
    return latency;
}

// Sorts its own copy and takes index p times the count, rounded down. With 1,000 values, 0.5 gives
// index 500; 1.0 would give 1000, so it is held to 999, the maximum. An empty list gives 0.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, static_cast<qsizetype>(p * values.size())));
}

void latencyBenchmark(ProviderWire wire, const char *label)
{
    // A gap of 2 ms gives the consumer time to finish one line before the next, so the figures
    // show the delay of a single line and not the wait in a queue.
    const Latency paced = streamThroughServer(wire, 1000, 2);
    std::printf("stream     %-9s %5lld lines 2 ms apart: server write -> event  median %6.0f us, p90 %6.0f us, "
                "p99 %6.0f us, max %6.0f us\n",
                label, static_cast<long long>(paced.microseconds.size()), percentile(paced.microseconds, 0.5),
                percentile(paced.microseconds, 0.9), percentile(paced.microseconds, 0.99),
                percentile(paced.microseconds, 1.0));
    // Back to back the consumer falls behind, so only the rate means something here.
    const Latency burst = streamThroughServer(wire, 20000, 0);
    // Counts from the first delta's stamp, which leaves out the connection set-up before it.
    // 20,000 events in 0.5 s print as 40,000 events/s.
    const double seconds = (burst.lastArrival - burst.firstWrite) / 1e9;
    std::printf("stream     %-9s %5lld lines back to back: %9.0f events/s end to end\n", label,
                static_cast<long long>(burst.microseconds.size()), burst.microseconds.size() / seconds);
}

} // namespace

// The application object must exist before the latency part uses networking and event loops.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    parseBenchmark(ProviderWire::openAI, "openAI");
    parseBenchmark(ProviderWire::anthropic, "anthropic");
    latencyBenchmark(ProviderWire::openAI, "openAI");
    latencyBenchmark(ProviderWire::anthropic, "anthropic");
    std::printf("(server and consumer share one thread and event loop; Qt reads HTTP on its own thread)\n");
    return 0;
}
