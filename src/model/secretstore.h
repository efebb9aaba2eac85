#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The Secret Service through QtKeychain: one secret per entry name under one service.
// Every call returns at once; the result comes later through the callback, which is never
// called after this object is gone. Jobs can take long (an unlock prompt, a service that never
// answers), so callers must never wait on one at start-up. A locked or missing keyring may
// answer "not found" although the secret is stored: "not found" does not prove there is none.
class SecretStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int pendingJobs READ pendingJobs NOTIFY pendingJobsChanged)

public:
    enum class ReadOutcome { found, notFound, failed };
    using ReadDone = std::function<void(ReadOutcome outcome, const QString &secret)>;
    using Done = std::function<void(bool ok)>;

    explicit SecretStore(QString service, QObject *parent = nullptr);

    void read(const QString &entry, ReadDone done);
    // Replaces any secret stored under the entry.
    void write(const QString &entry, const QString &secret, Done done);
    // Succeeds also when there was no entry.
    void remove(const QString &entry, Done done);

    int pendingJobs() const { return m_pending; }
    // The error text of the last job that could not reach the store; empty after a success.
    QString lastFailure() const { return m_lastFailure; }

signals:
    void pendingJobsChanged();
    // The last pending job finished.
    void idle();

private:
    void started();
    void finished();

    QString m_service;
    int m_pending = 0;
    QString m_lastFailure;
};
