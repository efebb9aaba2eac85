/*
 * Listens on a local port and turns each accepted socket into a ServerConnection, which reads the
 * request and calls back into answer() for the reply to send. Replies are looked up in a hash
 * keyed by method and path, which the setters fill. A route has to be set before its request has
 * fully arrived, or the request gets the 404.
 */
#include "providerserver.h"

#include "serverconnection.h"

#include <QTcpSocket>

namespace {

QByteArray routeKey(const QByteArray &method, const QByteArray &path)
{
    return method.toUpper() + ' ' + path;
}

} // namespace

ProviderServer::ProviderServer(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free one, so several servers can run at once.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("ProviderServer: cannot listen on 127.0.0.1: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, &ProviderServer::accept);
}

quint16 ProviderServer::port() const
{
    return m_server.serverPort();
}

QString ProviderServer::baseUrl() const
{
    return url(QStringLiteral("/v1"));
}

QString ProviderServer::url(const QString &path) const
{
    // The path goes in last, so an escape such as %20 in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

Provider ProviderServer::provider(ProviderWire wire, const QString &apiKey) const
{
    Provider provider;
    // Each call makes a new id, so two calls give two distinct providers even for the same wire.
    provider.id = QUuid::createUuid();
    provider.name = QStringLiteral("Local test provider");
    provider.wire = wire;
    provider.baseURL = baseUrl();
    provider.model = QStringLiteral("test-model");
    provider.apiKey = apiKey;
    return provider;
}

QString ProviderServer::chatPath(ProviderWire wire)
{
    return wire == ProviderWire::openAI ? QStringLiteral("/v1/chat/completions") : QStringLiteral("/v1/messages");
}

void ProviderServer::setReply(const QByteArray &method, const QString &path, const ServerReply &reply)
{
    // Setting a route again replaces its reply; answers already under way keep their own copy.
    m_routes.insert(routeKey(method, path.toUtf8()), reply);
}

void ProviderServer::setChatReply(ProviderWire wire, const ServerReply &reply)
{
    setReply("POST", chatPath(wire), reply);
}

void ProviderServer::setModelsReply(const ServerReply &reply)
{
    setReply("GET", QStringLiteral("/v1/models"), reply);
}

ServerReply ProviderServer::answer(const RecordedRequest &request)
{
    m_requests.append(request);
    // Emitted before the lookup, so a directly connected slot can still set the reply for this
    // very request, and the iterator below is not invalidated by that change.
    emit requestReceived(request);
    const auto route = m_routes.constFind(routeKey(request.method, request.path()));
    if (route != m_routes.constEnd())
        return *route;
    return ServerReply::status(404, R"({"error":{"message":"no such route on the test server"}})");
}

void ProviderServer::accept()
{
    // One newConnection signal may stand for several waiting sockets, so all are taken until the
    // queue is empty.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_openConnections;
        auto *connection = new ServerConnection(socket, this);
        connect(connection, &ServerConnection::closed, this, [this] {
            --m_openConnections;
            emit connectionClosed();
        });
    }
}
