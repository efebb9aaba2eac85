/*
 * Runs each keychain request as its own QtKeychain job and counts the unfinished ones. A request
 * calls started() before the job starts; when the job ends, its handler records the failure text,
 * calls the callback and then finished(), which emits idle once the count is back at zero.
 */
#include "secretstore.h"

#include "modellogging.h"

#include <qt6keychain/keychain.h>

using namespace QKeychain;

SecretStore::SecretStore(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
{ }

void SecretStore::read(const QString &entry, ReadDone done)
{
    // No parent and auto-deleted: a job deleted while the keyring still answers would be used
    // after free, so a job always outlives its request. The connection ends with this object.
    auto *job = new ReadPasswordJob(m_service);
    job->setKey(entry);
    connect(job, &Job::finished, this, [this, job, done = std::move(done)] {
        if (job->error() == NoError) {
            m_lastFailure.clear();
            done(ReadOutcome::found, job->textData());
        } else if (job->error() == EntryNotFound) {
            qCDebug(lcKeyring) << "No secret found for" << job->key();
            done(ReadOutcome::notFound, {});
        } else {
            qCWarning(lcKeyring) << "Reading the secret of" << job->key() << "failed:" << job->errorString();
            m_lastFailure = job->errorString();
            // The failure text is set before the callback, which can therefore read lastFailure()
            // for its own job.
            done(ReadOutcome::failed, {});
        }
        // Counted down after the callback: if that starts another job, the count goes 1, 2, 1 and
        // idle is not emitted in between.
        finished();
    });
    started();
    job->start();
}

void SecretStore::write(const QString &entry, const QString &secret, Done done)
{
    auto *job = new WritePasswordJob(m_service);
    job->setKey(entry);
    job->setTextData(secret);
    connect(job, &Job::finished, this, [this, job, done = std::move(done)] {
        const bool ok = job->error() == NoError;
        if (!ok)
            qCWarning(lcKeyring) << "Writing the secret of" << job->key() << "failed:" << job->errorString();
        m_lastFailure = ok ? QString() : job->errorString();
        done(ok);
        finished();
    });
    started();
    job->start();
}

void SecretStore::remove(const QString &entry, Done done)
{
    auto *job = new DeletePasswordJob(m_service);
    job->setKey(entry);
    connect(job, &Job::finished, this, [this, job, done = std::move(done)] {
        // A missing entry counts as success, since the wanted state is already reached.
        const bool ok = job->error() == NoError || job->error() == EntryNotFound;
        if (!ok)
            qCWarning(lcKeyring) << "Removing the secret of" << job->key() << "failed:" << job->errorString();
        m_lastFailure = ok ? QString() : job->errorString();
        done(ok);
        finished();
    });
    started();
    job->start();
}

void SecretStore::started()
{
    ++m_pending;
    emit pendingJobsChanged();
}

void SecretStore::finished()
{
    --m_pending;
    emit pendingJobsChanged();
    // Checked after the signal, whose receivers may have started a new job.
    if (m_pending == 0)
        emit idle();
}
