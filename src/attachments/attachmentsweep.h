#pragma once

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <optional>

// The sweep at start: removes the attachment files beside a history that nothing refers to any
// more. "Refers" is read from the bytes of every file kept beside the history (the history
// itself, its snapshots, a copy moved aside), so a file a snapshot could bring back stays, and a
// history that cannot be read keeps every file.
namespace AttachmentSweep {

// Every digest named under a "sha256" key in the bytes.
QSet<QString> digestsIn(const QByteArray &json);
// The digests every file beside the history names; none when one of them cannot be read.
std::optional<QSet<QString>> referencedBeside(const QString &historyPath);
// Sweeps the folder beside the history (files written before writtenBefore); the removed digests.
QStringList run(const QString &historyPath, const QDateTime &writtenBefore);

} // namespace AttachmentSweep
