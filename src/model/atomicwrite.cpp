#include "atomicwrite.h"

#include <QFileInfo>
#include <QSaveFile>

namespace AtomicWrite {

std::optional<QString> write(const QString &path, const QByteArray &data, Access access)
{
    QSaveFile file(path);
    const bool existed = QFileInfo::exists(path);
    // Unbuffered, because Qt 6.4's commit() does not notice a short write in its final flush
    // (a full disk) and would move a truncated file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // QSaveFile gives a new file the umask's mode and a replaced one its old mode.
    if (access == Access::ownerOnly || !existed) {
        if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return file.errorString();
    }
    // A short write is followed by one that fails and says why.
    for (qint64 written = 0; written < data.size();) {
        const qint64 chunk = file.write(data.constData() + written, data.size() - written);
        if (chunk <= 0)
            return file.errorString();
        written += chunk;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace AtomicWrite
