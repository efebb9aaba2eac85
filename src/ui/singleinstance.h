#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// Keeps one running program per user, so that only one pair of stores ever writes the user's
// files. The first launch takes a lock file and listens on a local socket beside it; a later
// launch finds the lock taken, connects to the socket to ask the running program to show itself,
// and is told to leave. Both files live in the user's runtime folder (private to the user).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        primary, // this process runs the program
        handedOver, // another process runs it and was asked to show its window
        unreachable // another process holds the lock but does not answer
    };

    // `folder` defaults to the user's runtime location.
    explicit SingleInstance(const QString &folder = {}, QObject *parent = nullptr);

    // Decides who runs the program. Blocks for at most a few seconds while a starting primary
    // is not listening yet; call before the event loop runs.
    Outcome claim();

    QString socketPath() const;

signals:
    // A later launch asked the running program to show itself.
    void activationRequested();

private:
    bool listen();
    bool handOver();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
};
