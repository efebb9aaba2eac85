// Streams a 100,000-character reply from the local provider server at about 2,000 deltas per
// second into a ChatViewModel and prints the main thread's time in the view model: per event,
// per flush (the addition of pending text to the reply, ending with its row update), and the
// row updates the message list emitted. No view is attached, so no rendering is counted.

#include "engine/chatviewmodel.h"
#include "providerserver.h"
#include "wirelines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTimer>
#include <cstdio>

using namespace std::chrono;

namespace {

constexpr int replyChars = 100000;
constexpr int deltaChars = 50;
constexpr int deltaCount = replyChars / deltaChars;
constexpr int deltasPerPiece = 4; // four deltas every two milliseconds: 2,000 per second
constexpr int pieceDelayMs = 2;

QString deltaText(int index)
{
    static const QString words = QStringLiteral("Streaming text with `code`, **bold** words and a line\n");
    QString text = words.mid(index % 7) + words;
    text.truncate(deltaChars);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProviderServer server;
    QNetworkAccessManager network;

    server.setChatReply(ProviderWire::openAI, ServerReply::generated([](qsizetype piece) -> std::optional<QByteArray> {
                                                  const int first = int(piece) * deltasPerPiece;
                                                  if (first > deltaCount)
                                                      return std::nullopt;
                                                  if (first == deltaCount)
                                                      return QByteArray("data: [DONE]\n");
                                                  QByteArray lines;
                                                  for (int i = first; i < first + deltasPerPiece; ++i)
                                                      lines += WireLines::openAIDelta(deltaText(i)) + '\n';
                                                  return lines;
                                              }).withDelay(pieceDelayMs));

    // The view model reads the clock once per delta, as it decides whether to flush.
    steady_clock::time_point lastClockRead;
    MainLoopTiming timing = MainLoopTiming::system();
    timing.now = [&] { return lastClockRead = steady_clock::now(); };
    ChatViewModel chat(&network, timing);
    Conversation conversation = Conversation::make(std::nullopt);
    chat.activate(conversation);

    int rowUpdates = 0;
    int rowInserts = 0;
    nanoseconds flushTotal {0};
    nanoseconds flushWorst {0};
    nanoseconds eventTotal {0};
    QObject::connect(chat.messageModel(), &QAbstractItemModel::rowsInserted, [&] { ++rowInserts; });
    QObject::connect(chat.messageModel(), &QAbstractItemModel::dataChanged, [&] {
        ++rowUpdates;
        const auto spent = steady_clock::now() - lastClockRead;
        flushTotal += spent;
        flushWorst = std::max(flushWorst, duration_cast<nanoseconds>(spent));
    });

    QElapsedTimer wall;
    int events = 0;
    QObject::connect(&chat, &ChatViewModel::streamEnd, &app, [&] {
        const double seconds = wall.nsecsElapsed() / 1e9;
        const qsizetype received = chat.messages().last().content.size();
        std::printf("reply: %lld characters in %d deltas over %.2f s (%.0f deltas/s)%s\n", qlonglong(received), events,
                    seconds, events / seconds, chat.errorText().isEmpty() ? "" : " FAILED");
        std::printf("view model, all events: total %.2f ms\n", eventTotal.count() / 1e6);
        std::printf("flushes: %d row updates (dataChanged on the reply's row), %d rows inserted\n", rowUpdates,
                    rowInserts);
        std::printf("per flush: total %.2f ms, worst %.1f us, mean %.1f us\n", flushTotal.count() / 1e6,
                    flushWorst.count() / 1e3, rowUpdates ? flushTotal.count() / 1e3 / rowUpdates : 0.0);
        app.quit();
    });

    chat.setInput(QStringLiteral("Write a long answer."));
    wall.start();
    chat.send(server.provider(ProviderWire::openAI));
    // The turn starts on the next loop turn; measure each event from the clock read to the end of
    // the view model's handler (this slot runs right after it).
    QTimer::singleShot(0, &app, [&] {
        ChatStream *stream = chat.findChild<ChatStream *>();
        QObject::connect(stream, &ChatStream::eventReceived, &app, [&] {
            ++events;
            eventTotal += steady_clock::now() - lastClockRead;
        });
    });
    return app.exec();
}
