#include "singleinstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
QString defaultFolder()
{
    // The runtime location is per user and owner-only; Qt creates it when XDG_RUNTIME_DIR is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? defaultFolder() : folder)
    , m_lock(m_folder + QStringLiteral("/orvane.lock"))
{
    // A running program's lock must never count as stale because of its age; a crashed one's lock
    // is still taken over, since QLockFile checks whether its process lives.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit activationRequested();
        }
    });
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/orvane.socket");
}

SingleInstance::Outcome SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(0)) {
        // Should listening fail, this process still owns the files; a later launch then reports
        // that it cannot reach us instead of starting a second pair of stores.
        listen();
        return Outcome::primary;
    }
    return handOver() ? Outcome::handedOver : Outcome::unreachable;
}

bool SingleInstance::listen()
{
    // Whoever held the lock before us is gone, so a socket file left behind is theirs.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(socketPath());
}

bool SingleInstance::handOver()
{
    // The running program may have taken the lock a moment ago and not be listening yet.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(250)) {
            socket.write("activate\n");
            socket.waitForBytesWritten(250);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}
