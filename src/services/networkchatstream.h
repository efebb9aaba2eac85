#pragma once

#include "chatrequest.h"
#include "chatstream.h"
#include "linesplitter.h"
#include "model/providerwire.h"
#include "thinktagsplitter.h"

#include <QPointer>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The reply stream ChatService hands out: one request through QNetworkAccessManager, read
// line by line as the bytes arrive. A 2xx body is parsed line by line by SseWire and each event
// is emitted at once, up to ReplyLimits' bounds on the reply text and on one line; any other
// status collects the body (at most 64 KiB) for the http error. cancel() and every end abort
// the reply before anything else, so nothing is read or emitted afterwards. On the
// OpenAI-compatible wire, content that opens with "<think>" is told apart by ThinkTagSplitter;
// reasoning and signature pieces count toward the reply's bound like its text.
class NetworkChatStream : public ChatStream
{
    Q_OBJECT
public:
    static constexpr qsizetype maxErrorBodyBytes = 64 * 1024;

    NetworkChatStream(ProviderWire wire, QObject *parent = nullptr);
    ~NetworkChatStream() override;

    void send(QNetworkAccessManager *network, const ChatRequest &request);
    // Ends the stream with `error` from the event loop, after the caller has connected.
    void failSoon(const ChatServiceError &error);
    // Ends normally (finished() is emitted from within this call) unless it has ended already.
    void cancel() override;

private:
    void onReadyRead();
    void onFinished();
    std::optional<int> status() const;
    // Both false once the stream has ended (or its owner deleted it while an event was emitted).
    bool readStreamLines(const QByteArray &bytes);
    bool handleLine(const QByteArray &line);
    // False once the body was cut and the stream ended.
    bool collectErrorBody(const QByteArray &bytes);
    void failWithErrorBody(int code);
    void failWith(const ChatServiceError &error);
    void stopReading();
    // False once the stream ended (the bound was passed, or the owner deleted it).
    bool emitPieces(const QString &reasoning, const QString &text);
    bool emitPiece(ChatEvent event);
    // A normal end of the body: the held-back content goes out, then finished().
    void endBody(bool marked);

    ProviderWire m_wire;
    ThinkTagSplitter m_thinkTags;
    bool m_sawStopReason = false;
    bool m_readingUnterminated = false;
    QPointer<QNetworkReply> m_reply;
    LineSplitter m_lines;
    qsizetype m_replyTextBytes = 0;
    QByteArray m_errorBody;
    bool m_errorBodyCut = false;
};
