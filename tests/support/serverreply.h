#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The script of one answer of ProviderServer: status, headers, a body written piece by piece
// (each piece `delay` ms after the one before, the first `delay` ms after the headers; with no
// delay each piece is still its own write) and how the answer ends.
//
// Bodies of several pieces, generated bodies and answers that do not complete are sent with
// chunked transfer encoding, as streaming providers do, so a dropped connection is visible to
// the client; a single complete piece is sent with Content-Length.
//
//     server.setReply("POST", "/v1/chat/completions",
//                     ServerReply::sse(WireLines::openAI({"Hel", "lo"})).withDelay(10));
//     server.setReply("POST", "/v1/messages", ServerReply::fixture(path).perLine());
//     server.setReply("POST", "/v1/chat/completions", ServerReply::status(401, "{\n\"a\": 1\n}\n"));
class ServerReply
{
public:
    enum class Ending {
        complete, // the body ends properly
        // The connection is closed `delay` ms after the last piece, the body left unfinished.
        // Qt 6.4 over HTTP/1.1 may take data and close arriving together for a normal end, so
        // give a drop a delay when a test needs the client to see it as a failure.
        drop,
        hang, // the connection stays open and nothing more is written
    };
    // Makes piece `index` when it is due; no value ends the body.
    using Generator = std::function<std::optional<QByteArray>(qsizetype index)>;

    // 200 text/event-stream, one piece per line, each line followed by "\n".
    static ServerReply sse(const QList<QByteArray> &lines);
    // 200 with the file's bytes as one piece; the content type follows the suffix (.sse, .json, .html).
    static ServerReply fixture(const QString &path);
    static ServerReply status(int code, const QByteArray &body, const QByteArray &contentType = "application/json");
    static ServerReply json(const QByteArray &body);
    // 200 {"object":"list","data":[{"id":...,"object":"model"},...]} in the given order.
    static ServerReply models(const QStringList &ids);
    static ServerReply generated(Generator next, const QByteArray &contentType = "text/event-stream");
    // Writes `piece` again and again, forever.
    static ServerReply endless(int code, const QByteArray &piece, const QByteArray &contentType = "text/html");
    // Not HTTP at all: the bytes as they are, then the connection is closed.
    static ServerReply notHttp(const QByteArray &bytes);
    static ServerReply redirect(int code, const QByteArray &location);

    ServerReply &withStatus(int code);
    ServerReply &withHeader(const QByteArray &name, const QByteArray &value);
    ServerReply &withDelay(int milliseconds);
    // Re-cut the body: after every "\n", or into pieces of at most `bytes` bytes.
    ServerReply &perLine();
    ServerReply &inPiecesOf(qsizetype bytes);
    ServerReply &thenDrop();
    ServerReply &thenHang();

    int statusCode() const { return m_status; }
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    int delay() const { return m_delay; }
    Ending ending() const { return m_ending; }
    bool isRaw() const { return m_raw; }
    bool isChunked() const;
    std::optional<QByteArray> piece(qsizetype index) const;
    // The whole body of a reply made of fixed pieces.
    QByteArray body() const;

private:
    ServerReply() = default;
    ServerReply &recut(const std::function<QList<QByteArray>(const QByteArray &)> &cut);

    int m_status = 200;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QList<QByteArray> m_pieces;
    Generator m_generator;
    int m_delay = 0;
    Ending m_ending = Ending::complete;
    bool m_raw = false;
};
