#pragma once

#include "recordedrequest.h"
#include "serverreply.h"

#include <QObject>
#include <QTimer>
#include <optional>

class ProviderServer;
class QTcpSocket;

// One accepted connection of ProviderServer: reads one request, then plays the reply script.
// Every answer carries "Connection: close"; the object deletes itself when the socket closes.
class ServerConnection : public QObject
{
    Q_OBJECT
public:
    ServerConnection(QTcpSocket *socket, ProviderServer *server);

signals:
    void closed();

private:
    void readRequest();
    bool parseHead(qsizetype headEnd);
    void start(const ServerReply &reply);
    void writeNextPiece();
    void finishBody();
    void close();

    QTcpSocket *m_socket;
    ProviderServer *m_server;
    QByteArray m_input;
    RecordedRequest m_request;
    qsizetype m_bodyStart = -1;
    qsizetype m_contentLength = 0;
    std::optional<ServerReply> m_reply;
    qsizetype m_nextPiece = 0;
    QTimer m_timer;
};
