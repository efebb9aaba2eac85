/*
 * Carries one request and its reply over one socket. Input is gathered until the head and then the
 * body are complete; the server then supplies the reply, and a single-shot timer sends it piece by
 * piece. The timer is started again only after a piece is handled, so a reply's pieces never
 * overlap and the event loop runs between them. Whichever side ends the connection, close() does
 * the cleanup once and deletes the object.
 */
#include "serverconnection.h"

#include "providerserver.h"

#include <QTcpSocket>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        // Reached by codes such as 529, sent as "529 Status"; clients go by the number.
        return "Status";
    }
}

QByteArray chunk(const QByteArray &data)
{
    // The size is in hexadecimal: 26 bytes are announced as "1a". Empty data would produce "0" and
    // two line ends, which is the marker that ends the body, so callers must not pass it.
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

ServerConnection::ServerConnection(QTcpSocket *socket, ProviderServer *server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
{
    socket->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ServerConnection::writeNextPiece);
    connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::readRequest);
    connect(socket, &QTcpSocket::disconnected, this, &ServerConnection::close);
    // HTTP clients do not half-close: end of input or a reset means the client is gone.
    connect(socket, &QTcpSocket::readChannelFinished, this, &ServerConnection::close);
    connect(socket, &QTcpSocket::errorOccurred, this, &ServerConnection::close);
    // Bytes may have arrived before readyRead was connected, and no signal would come again for
    // them.
    readRequest();
}

void ServerConnection::readRequest()
{
    m_input.append(m_socket->readAll());
    // One request per connection: whatever arrives after the reply has begun is read off the
    // socket and ignored.
    if (m_reply)
        return;
    if (m_bodyStart < 0) {
        const qsizetype headEnd = m_input.indexOf("\r\n\r\n");
        if (headEnd < 0 || !parseHead(headEnd))
            return;
    }
    // With the body starting at 104 and a Content-Length of 20, this waits for 124 bytes.
    if (m_input.size() - m_bodyStart < m_contentLength)
        return;
    m_request.body = m_input.mid(m_bodyStart, m_contentLength);
    start(m_server->answer(m_request));
}

bool ServerConnection::parseHead(qsizetype headEnd)
{
    const QList<QByteArray> lines = m_input.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2) {
        close();
        return false;
    }
    m_request.method = requestLine.at(0);
    m_request.target = requestLine.at(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The split was at LF, so trimming also removes the CR left at the end of each line.
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            m_request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // A missing header converts to 0, so a GET is answered as soon as its head is complete.
    m_contentLength = m_request.header("Content-Length").toLongLong();
    m_bodyStart = headEnd + 4;
    return true;
}

void ServerConnection::start(const ServerReply &reply)
{
    m_reply = reply;
    // A raw reply brings its own status line and headers, if it has any, so nothing is added.
    if (reply.isRaw()) {
        m_socket->write(reply.body());
        m_socket->disconnectFromHost();
        return;
    }
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(reply.statusCode()) + ' ' + reasonPhrase(reply.statusCode()) + "\r\n";
    for (const auto &[name, value] : reply.headers())
        head += name + ": " + value + "\r\n";
    if (reply.isChunked())
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body().size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    m_timer.start(reply.delay());
}

void ServerConnection::writeNextPiece()
{
    // A client that stopped reading must not make an endless reply fill memory.
    if (m_socket->bytesToWrite() > 1024 * 1024) {
        // m_nextPiece has not moved, so the same piece is tried again after a millisecond.
        m_timer.start(1);
        return;
    }
    const std::optional<QByteArray> piece = m_reply->piece(m_nextPiece);
    if (!piece) {
        finishBody();
        return;
    }
    // An empty piece writes nothing but still counts: it is signalled and takes up a delay.
    if (!piece->isEmpty())
        m_socket->write(m_reply->isChunked() ? chunk(*piece) : *piece);
    emit m_server->pieceWritten(m_nextPiece);
    ++m_nextPiece;
    m_timer.start(m_reply->delay());
}

void ServerConnection::finishBody()
{
    switch (m_reply->ending()) {
    case ServerReply::Ending::complete:
        if (m_reply->isChunked())
            m_socket->write("0\r\n\r\n");
        // Closes only after the data still waiting in the socket has been written.
        m_socket->disconnectFromHost();
        break;
    case ServerReply::Ending::drop:
        // For a chunked reply the final zero chunk is missing, which is how the client can tell
        // the body was cut off.
        m_socket->disconnectFromHost();
        break;
    case ServerReply::Ending::hang:
        // The timer is not started again, so the connection stays open and silent until the client
        // leaves.
        break;
    }
}

void ServerConnection::close()
{
    if (!m_socket)
        return;
    m_timer.stop();
    // abort() can emit disconnected at once, which would lead back into this method, so the
    // signals are cut first.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket = nullptr;
    emit closed();
    // This often runs inside a signal of the socket, a child of this object, so deletion has to
    // wait for the event loop.
    deleteLater();
}
