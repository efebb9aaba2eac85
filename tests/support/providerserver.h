#pragma once

#include "model/provider.h"
#include "recordedrequest.h"
#include "serverreply.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>

// A real HTTP/1.1 server on 127.0.0.1 (a free port chosen by the system) standing in for a
// model provider in tests and benchmarks. Each route (method + path, the query ignored) answers
// with a ServerReply script: server-sent events line by line with a delay, a recorded fixture
// byte for byte, an error status with its body, a connection closed mid-body, a body that never
// ends, a model list. Unknown routes answer 404. Every request is recorded in arrival order.
//
// It runs on the thread that made it, from the event loop: tests wait with QTRY_* or QSignalSpy.
//
//     ProviderServer server;
//     server.setChatReply(ProviderWire::openAI, ServerReply::sse(WireLines::openAI({"Hi"})));
//     ChatStream *stream = ChatService(&network).stream(server.provider(ProviderWire::openAI), messages);
//     ...
//     QCOMPARE(server.requests().last().header("Authorization"), "Bearer test-key");
class ProviderServer : public QObject
{
    Q_OBJECT
public:
    explicit ProviderServer(QObject *parent = nullptr);

    quint16 port() const;
    // "http://127.0.0.1:<port>/v1", the base URL to give a provider.
    QString baseUrl() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString &path) const;
    // A provider of that wire pointing at this server, model "test-model".
    Provider provider(ProviderWire wire, const QString &apiKey = QStringLiteral("test-key")) const;

    // "/v1/chat/completions" or "/v1/messages".
    static QString chatPath(ProviderWire wire);

    void setReply(const QByteArray &method, const QString &path, const ServerReply &reply);
    void setChatReply(ProviderWire wire, const ServerReply &reply);
    void setModelsReply(const ServerReply &reply);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    // Connections accepted and not yet closed (by either side).
    int openConnections() const { return m_openConnections; }

signals:
    void requestReceived(const RecordedRequest &request);
    // Piece `index` of the body of an answer has just been handed to the socket.
    void pieceWritten(qsizetype index);
    void connectionClosed();

private:
    friend class ServerConnection;
    ServerReply answer(const RecordedRequest &request);
    void accept();

    QTcpServer m_server;
    QHash<QByteArray, ServerReply> m_routes;
    QList<RecordedRequest> m_requests;
    int m_openConnections = 0;
};
