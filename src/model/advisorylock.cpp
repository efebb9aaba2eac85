/*
 * Opens or creates the lock file and waits in flock; closing the descriptor releases the lock and
 * leaves the file in place.
 */
#include "advisorylock.h"

#include "modellogging.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

AdvisoryLock::AdvisoryLock(const QString &lockPath)
{
    // O_CLOEXEC matters because a started program inheriting the descriptor would keep the lock
    // held after this object is gone.
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        qCWarning(lcStores) << "Could not open the lock file" << lockPath << ":" << qt_error_string(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        qCWarning(lcStores) << "Could not lock" << lockPath << ":" << qt_error_string(errno);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

AdvisoryLock::~AdvisoryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
