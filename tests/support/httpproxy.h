#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

// A plain HTTP forward proxy on 127.0.0.1 for tests: it takes requests in absolute form
// ("POST http://127.0.0.1:<port>/v1/... HTTP/1.1"), records each one's target and
// Proxy-Authorization, and passes it on in origin form to the server it names; the answer comes
// back byte for byte. With requireCredentials() set, a request without them gets 407 and a Basic
// challenge, as a real proxy would. Runs from the event loop of the thread that made it.
class HttpProxy : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QByteArray method;
        QByteArray target; // as the client wrote it: the absolute URL
        QByteArray proxyAuthorization; // null when the client sent none
    };

    explicit HttpProxy(QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>", or with "user:password@" when credentials are given.
    QString address(const QString &credentials = {}) const;
    // Requests without "Proxy-Authorization: Basic <base64 of credentials>" are answered 407.
    void requireCredentials(const QByteArray &credentials) { m_credentials = credentials; }

    // Every request goes to 127.0.0.1 at its target's port, whatever host it names: a provider at
    // a name that does not resolve ("provider.invalid") is reached only through this proxy.
    void sendEverythingToLoopback() { m_toLoopback = true; }

    const QList<Seen> &seen() const { return m_seen; }

private:
    friend class HttpProxyConnection;
    void accept();

    QTcpServer m_server;
    QByteArray m_credentials;
    bool m_toLoopback = false;
    QList<Seen> m_seen;
};
