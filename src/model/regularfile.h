#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading a stored file that someone may have replaced by something else: only a regular file
// (or a link to one) of at most a given size is read. A device is never opened, a FIFO never
// blocks, and a file that grows while it is read is not read past the limit.
namespace RegularFile {

struct Read
{
    enum class Outcome {
        read, // bytes hold the whole file
        missing, // nothing at the path, or a link to nothing
        notRegular, // a directory, FIFO, device or socket, at the path or at the end of its links
        failed, // a regular file that cannot be read or is larger than the limit
    };

    Outcome outcome = Outcome::missing;
    QByteArray bytes;
    QString problem; // why it was not read; empty for read and missing
};

Read read(const QString &path, qint64 maxBytes);

// What stands at the path (following links) when it is neither a regular file nor nothing, e.g.
// "a named pipe"; none otherwise. Writing there would replace or go through something not ours.
std::optional<QString> notRegular(const QString &path);

} // namespace RegularFile
