/*
 * Builds scripted answers as plain values: a static maker fills in status, headers and body, and
 * the chained calls then change that same object and return it. A body is either a list of fixed
 * pieces or a generator asked by index, and piece() hides the difference from the code that plays
 * the script. Cutting works on fixed pieces alone, through recut(). isChunked() is worked out on
 * demand, so it reflects whatever the chained calls left behind.
 */
#include "serverreply.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray contentTypeFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".sse")))
        return "text/event-stream";
    if (path.endsWith(QLatin1String(".html")))
        return "text/html";
    return "application/json";
}

} // namespace

ServerReply ServerReply::sse(const QList<QByteArray> &lines)
{
    ServerReply reply;
    reply.m_headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    // The lines come without their newline, so an empty one becomes a bare "\n", the blank line
    // that ends a server-sent event.
    for (const QByteArray &line : lines)
        reply.m_pieces.append(line + '\n');
    return reply;
}

ServerReply ServerReply::fixture(const QString &path)
{
    QFile file(path);
    // qFatal() ends the test program, so a mistyped path can't pass for an empty answer.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("ServerReply: cannot read fixture %s", qPrintable(path));
    ServerReply reply;
    reply.m_headers = {{"Content-Type", contentTypeFor(path)}};
    reply.m_pieces = {file.readAll()};
    return reply;
}

ServerReply ServerReply::status(int code, const QByteArray &body, const QByteArray &contentType)
{
    ServerReply reply;
    reply.m_status = code;
    reply.m_headers = {{"Content-Type", contentType}};
    reply.m_pieces = {body};
    return reply;
}

ServerReply ServerReply::json(const QByteArray &body)
{
    return status(200, body);
}

ServerReply ServerReply::models(const QStringList &ids)
{
    QJsonArray data;
    for (const QString &id : ids)
        data.append(QJsonObject {{"id", id}, {"object", "model"}});
    const QJsonObject object {{"object", "list"}, {"data", data}};
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ServerReply ServerReply::generated(Generator next, const QByteArray &contentType)
{
    ServerReply reply;
    reply.m_headers = {{"Content-Type", contentType}};
    reply.m_generator = std::move(next);
    return reply;
}

ServerReply ServerReply::endless(int code, const QByteArray &piece, const QByteArray &contentType)
{
    // The generator ignores the index and always returns a value, so the body never ends by
    // itself. The status is set afterwards because generated() leaves it at 200.
    ServerReply reply = generated([piece](qsizetype) { return std::optional<QByteArray>(piece); }, contentType);
    reply.m_status = code;
    return reply;
}

ServerReply ServerReply::notHttp(const QByteArray &bytes)
{
    ServerReply reply;
    reply.m_raw = true;
    reply.m_pieces = {bytes};
    return reply;
}

ServerReply ServerReply::redirect(int code, const QByteArray &location)
{
    ServerReply reply = status(code, {}, "text/plain");
    reply.m_headers.append({"Location", location});
    return reply;
}

ServerReply &ServerReply::withStatus(int code)
{
    m_status = code;
    return *this;
}

ServerReply &ServerReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends without looking for the name, so a second Content-Type stands beside the one the
    // maker set.
    m_headers.append({name, value});
    return *this;
}

ServerReply &ServerReply::withDelay(int milliseconds)
{
    m_delay = milliseconds;
    return *this;
}

ServerReply &ServerReply::recut(const std::function<QList<QByteArray>(const QByteArray &)> &cut)
{
    // A generator has no fixed bytes to cut. The new pieces come from the joined body, so a later
    // cut replaces an earlier one.
    Q_ASSERT(!m_generator);
    m_pieces = cut(body());
    return *this;
}

ServerReply &ServerReply::perLine()
{
    return recut([](const QByteArray &bytes) {
        QList<QByteArray> pieces;
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype newline = bytes.indexOf('\n', start);
            // The newline stays with its line, and a last line without one is kept: "a\nb" gives
            // "a\n" and "b".
            const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
            pieces.append(bytes.mid(start, end - start));
            start = end;
        }
        return pieces;
    });
}

ServerReply &ServerReply::inPiecesOf(qsizetype size)
{
    return recut([size](const QByteArray &bytes) {
        QList<QByteArray> pieces;
        // The size must be positive or the loop never advances. mid() stops at the end, so 7 bytes
        // cut by 3 give 3, 3 and 1.
        for (qsizetype start = 0; start < bytes.size(); start += size)
            pieces.append(bytes.mid(start, size));
        return pieces;
    });
}

ServerReply &ServerReply::thenDrop()
{
    m_ending = Ending::drop;
    return *this;
}

ServerReply &ServerReply::thenHang()
{
    m_ending = Ending::hang;
    return *this;
}

bool ServerReply::isChunked() const
{
    return !m_raw && (m_generator || m_ending != Ending::complete || m_pieces.size() > 1);
}

std::optional<QByteArray> ServerReply::piece(qsizetype index) const
{
    if (m_generator)
        return m_generator(index);
    if (index < m_pieces.size())
        return m_pieces.at(index);
    return std::nullopt;
}

QByteArray ServerReply::body() const
{
    return m_pieces.join();
}
