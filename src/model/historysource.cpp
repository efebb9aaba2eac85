/*
 * Wraps an open descriptor together with the identity fstat gave when it was adopted. Reads are
 * bounded by that recorded size, and a stored range adds a hash check on top, so that altered
 * bytes are refused. A range shares ownership of its source, so the descriptor stays open until
 * the last holder is gone.
 */
#include "historysource.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HistorySource::Identity identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

} // namespace

HistorySource::HistorySource(int fd, const Identity &identity)
    : m_fd(fd)
    , m_identity(identity)
{ }

HistorySource::~HistorySource()
{
    ::close(m_fd);
}

// Closes a valid fd on failure as well, so the caller must not use or close it after this call.
std::shared_ptr<HistorySource> HistorySource::adopt(int fd)
{
    struct stat status
    { };
    if (fd < 0)
        return nullptr;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<HistorySource>(new HistorySource(fd, identityOf(status)));
}

std::optional<HistorySource::Identity> HistorySource::identityAt(const QString &path)
{
    struct stat status
    { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

bool HistorySource::unchanged() const
{
    struct stat status
    { };
    return ::fstat(m_fd, &status) == 0 && identityOf(status) == m_identity;
}

std::optional<QByteArray> HistorySource::read(qint64 offset, qint64 length) const
{
    if (offset < 0 || length < 0 || offset + length > m_identity.size)
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        // pread takes its own offset and leaves the descriptor's position alone; it may return
        // fewer bytes than asked, hence the loop.
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, for example because it was shortened after adoption.
        if (got <= 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

std::optional<QByteArray> StoredRange::read() const
{
    if (!source)
        return std::nullopt;
    auto bytes = source->read(offset, length);
    if (!bytes || hashOf(*bytes) != hash)
        return std::nullopt;
    return bytes;
}

size_t StoredRange::hashOf(QByteArrayView bytes)
{
    // Only compared within one run of the program, so Qt's fast hash with a fixed seed will do.
    return qHashBits(bytes.data(), size_t(bytes.size()), 0x5eed);
}
