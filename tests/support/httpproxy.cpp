/*
 * Listens on a free loopback port and gives each accepted socket its own connection object, which
 * cuts the client's bytes into request heads and bodies. A head goes through forward(), which logs
 * it in the list shared by all connections, checks the credentials and writes it to the origin,
 * while body bytes are streamed on as they come. Credentials are looked up for each request, the
 * loopback switch only when an origin connection is opened, so set it before the first request.
 */
#include "httpproxy.h"

#include <QTcpSocket>
#include <QUrl>

// One client connection: each request head is rewritten to origin form and sent on over one
// connection to the origin (made for the first request); the origin's bytes go back unchanged.
class HttpProxyConnection : public QObject
{
public:
    HttpProxyConnection(QTcpSocket *client, HttpProxy *proxy)
        : QObject(proxy)
        , m_client(client)
        , m_proxy(proxy)
    {
        // As a child of this object the socket is freed by the deleteLater() below, together with
        // the origin socket.
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, &HttpProxyConnection::readClient);
        connect(client, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    void readClient()
    {
        m_buffer.append(m_client->readAll());
        while (true) {
            // Body bytes go first, so a blank line inside a body is not taken for the end of a
            // head. With 10 left and 4 buffered, 4 are sent, 6 remain and the next readyRead
            // resumes here. m_origin is set by then, since forward() either opens it or zeroes
            // m_bodyLeft.
            if (m_bodyLeft > 0) {
                const QByteArray part = m_buffer.left(m_bodyLeft);
                m_buffer.remove(0, part.size());
                m_bodyLeft -= part.size();
                m_origin->write(part);
                if (m_bodyLeft > 0)
                    return;
            }
            // A partial head stays buffered until the rest arrives.
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + 4);
            forward(head);
        }
    }

    void forward(const QByteArray &head)
    {
        QList<QByteArray> lines = head.split('\n');
        for (QByteArray &line : lines)
            line = line.trimmed();
        const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
        HttpProxy::Seen seen {requestLine.value(0), requestLine.value(1), {}};
        QByteArray headers;
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // These two headers concern only the hop to the proxy, so the origin does not get
            // them.
            if (name == "proxy-authorization")
                seen.proxyAuthorization = value;
            else if (name != "proxy-connection")
                headers += line + "\r\n";
            if (name == "content-length")
                m_bodyLeft = value.toLongLong();
        }
        // Logged before the credentials check, so a request answered with 407 appears in seen()
        // too.
        m_proxy->m_seen.append(seen);
        if (!m_proxy->m_credentials.isEmpty()
            && seen.proxyAuthorization != "Basic " + m_proxy->m_credentials.toBase64()) {
            // The body is not wanted: drop it as it comes.
            m_buffer.remove(0, std::min(m_buffer.size(), m_bodyLeft));
            m_bodyLeft = 0;
            m_client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                            "Content-Length: 0\r\n\r\n");
            return;
        }
        const QUrl target(QString::fromLatin1(seen.target));
        if (!m_origin) {
            m_origin = new QTcpSocket(this);
            connect(m_origin, &QTcpSocket::readyRead, this, [this] { m_client->write(m_origin->readAll()); });
            // disconnectFromHost() first sends what is still queued for the client, so the tail of
            // an answer that ends by closing is kept.
            connect(m_origin, &QTcpSocket::disconnected, m_client, &QTcpSocket::disconnectFromHost);
            m_origin->connectToHost(m_proxy->m_toLoopback ? QStringLiteral("127.0.0.1") : target.host(),
                                    quint16(target.port(80)));
        }
        const QByteArray path = target.path(QUrl::FullyEncoded).toLatin1()
            + (target.hasQuery() ? "?" + target.query(QUrl::FullyEncoded).toLatin1() : QByteArray());
        m_origin->write(seen.method + ' ' + path + ' ' + requestLine.value(2) + "\r\n" + headers + "\r\n");
    }

    QTcpSocket *m_client;
    HttpProxy *m_proxy;
    QTcpSocket *m_origin = nullptr;
    QByteArray m_buffer;
    qint64 m_bodyLeft = 0;
};

HttpProxy::HttpProxy(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpProxy::accept);
    m_server.listen(QHostAddress::LocalHost);
}

QString HttpProxy::address(const QString &credentials) const
{
    return QStringLiteral("http://") + (credentials.isEmpty() ? QString() : credentials + u'@')
        + QStringLiteral("127.0.0.1:%1").arg(port());
}

void HttpProxy::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        new HttpProxyConnection(socket, this);
}
