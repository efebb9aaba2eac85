#include "regularfile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

    QString kindOf(mode_t mode)
    {
        if (S_ISDIR(mode))
            return QStringLiteral("a directory");
        if (S_ISFIFO(mode))
            return QStringLiteral("a named pipe");
        if (S_ISCHR(mode) || S_ISBLK(mode))
            return QStringLiteral("a device");
        if (S_ISSOCK(mode))
            return QStringLiteral("a socket");
        return QStringLiteral("not a file");
    }

    Read notRegularRead(mode_t mode)
    {
        return {Read::Outcome::notRegular, {}, QStringLiteral("not a regular file but ") + kindOf(mode)};
    }

    Read failed(const QString &problem)
    {
        return {Read::Outcome::failed, {}, problem};
    }

    Read systemFailure(int error)
    {
        return failed(QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(error)));
    }

    Read tooLarge(qint64 maxBytes)
    {
        return failed(QStringLiteral("larger than the limit of ")
                      + QLocale::c().formattedDataSize(maxBytes, 0, QLocale::DataSizeIecFormat));
    }

    bool isMissing(int error)
    {
        return error == ENOENT || error == ENOTDIR;
    }

    class Descriptor
    {
    public:
        explicit Descriptor(int fd)
            : m_fd(fd)
        { }
        ~Descriptor()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        Descriptor(const Descriptor &) = delete;
        Descriptor &operator=(const Descriptor &) = delete;
        int fd() const { return m_fd; }

    private:
        int m_fd;
    };

} // namespace

Read read(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    // Looked at before opening, because opening a device can have effects of its own.
    if (::stat(name.constData(), &status) != 0)
        return isMissing(errno) ? Read() : systemFailure(errno);
    if (!S_ISREG(status.st_mode))
        return notRegularRead(status.st_mode);

    // Non-blocking, so a FIFO put there since the look cannot hold the open; what was opened is
    // looked at once more.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0)
        return isMissing(errno) ? Read() : systemFailure(errno);
    if (::fstat(file.fd(), &status) != 0)
        return systemFailure(errno);
    if (!S_ISREG(status.st_mode))
        return notRegularRead(status.st_mode);
    if (status.st_size > maxBytes)
        return tooLarge(maxBytes);

    // Room for the size measured and one byte more, so the end shows in the same read.
    constexpr qint64 growth = 64 * 1024;
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // It grew since it was measured, or reports no size (as files under /proc do).
            if (filled > maxBytes)
                return tooLarge(maxBytes);
            bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(2 * filled, growth), maxBytes + 1)));
        }
        const ssize_t got = ::read(file.fd(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure(errno);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return {Read::Outcome::read, std::move(bytes), {}};
}

std::optional<QString> notRegular(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    return kindOf(status.st_mode);
}

} // namespace RegularFile
