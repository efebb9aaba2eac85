#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole-file writes through a temporary file beside the target that is moved into place, so a
// failed write leaves a file already there untouched and no reader sees half a file.
namespace AtomicWrite {

enum class Access {
    // A new file is readable by its owner only; a replaced file keeps its mode.
    privateWhenNew,
    // The file ends up owner-only (0600) whatever was there before: it holds secrets.
    ownerOnly,
};

// None when every byte is in place, otherwise the system's description of what failed.
std::optional<QString> write(const QString &path, const QByteArray &data, Access access);

} // namespace AtomicWrite
