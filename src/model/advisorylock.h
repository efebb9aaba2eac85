#pragma once

#include <QString>

// An exclusive advisory lock (flock) on a lock file beside what it guards, held for the life of
// the object. Every writer of the file takes it around its read-check-write step, so two programs
// never both decide from a version the other is about to replace. When the lock file cannot be
// made (a read-only folder), the step goes on without it: the write would fail there anyway.
class AdvisoryLock
{
public:
    // Blocks until the lock on lockPath is held.
    explicit AdvisoryLock(const QString &lockPath);
    ~AdvisoryLock();
    AdvisoryLock(const AdvisoryLock &) = delete;
    AdvisoryLock &operator=(const AdvisoryLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
