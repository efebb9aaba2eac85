/*
 * Reads and writes the conversations as one JSON array, where unchanged ones stay byte ranges of a
 * file version held open. load() and refresh() use readVersion(), which ties the scanned entries
 * to the descriptor their offsets belong to, and record that version's identity in m_known. save()
 * compares m_known with what is at the path: a known version is replaced directly, another one is
 * merged first, or kept aside when unreadable. write() then builds a new file from pending bytes
 * and copied ranges, commits it and points the entries at it.
 */
#include "historyfile.h"

#include "advisorylock.h"
#include "historymerge.h"
#include "historyscan.h"
#include "modellogging.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// None when every byte went out, otherwise the system's reason.
std::optional<QString> writeAll(int fd, const char *data, qint64 size)
{
    // One call may take fewer bytes than asked, so the loop goes on from done; a call interrupted
    // by a signal is repeated.
    for (qint64 done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, data + done, size_t(size - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so it is reported as a full disk and does not loop forever.
        if (wrote <= 0)
            return qt_error_string(wrote < 0 ? errno : ENOSPC);
        done += wrote;
    }
    return std::nullopt;
}

// Copies in the kernel; where the file system cannot, through a small buffer.
std::optional<QString> copyRange(const StoredRange &range, int to)
{
    const int from = range.source->descriptor();
    loff_t offset = range.offset;
    qint64 left = range.length;
    while (left > 0) {
        // The kernel advances offset by what it copied and leaves the source's own position alone.
        // Without an output offset the bytes land at the current position of the target and move
        // it on, in step with writeAll().
        const ssize_t copied = ::copy_file_range(from, &offset, to, nullptr, size_t(left), 0);
        if (copied > 0) {
            left -= copied;
            continue;
        }
        if (copied < 0 && errno == EINTR)
            continue;
        // These four errors mean that the kernel cannot copy between this pair of files, so they
        // lead to the buffered loop; another error ends the copy.
        if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return qt_error_string(errno);
        if (copied == 0 && left > 0)
            return QStringLiteral("the earlier history file is shorter than recorded");
        // offset and left already count what the kernel copied, so the loop below carries on from
        // there and repeats nothing.
        break;
    }
    constexpr qint64 chunk = 1 << 20;
    while (left > 0) {
        const auto bytes = range.source->read(offset, std::min(left, chunk));
        if (!bytes)
            return QStringLiteral("the earlier history file could not be read");
        if (auto problem = writeAll(to, bytes->constData(), bytes->size()))
            return problem;
        offset += bytes->size();
        left -= bytes->size();
    }
    return std::nullopt;
}

HistoryFile::Saved refused()
{
    HistoryFile::Saved saved;
    saved.problem = ConversationFile::refusal();
    return saved;
}

} // namespace

HistoryFile::HistoryFile(QString path)
    : m_file(std::move(path))
{ }

HistoryFile::Version HistoryFile::readVersion()
{
    const QByteArray name = QFile::encodeName(path());
    Version version;
    // The version read must be the one held open, so a replacement in between is read again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Opened before the content is read, so that the check below can compare the two.
        // O_NONBLOCK keeps the open from waiting if the path is a FIFO without a writer.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        auto source = HistorySource::adopt(fd);
        const RegularFile::Read file = RegularFile::read(path(), ConversationFile::maxBytes);
        version.outcome = file.outcome;
        version.problem = file.problem;
        if (file.outcome == RegularFile::Read::Outcome::missing) {
            version.entries = HistoryEntries();
            return version;
        }
        if (file.outcome != RegularFile::Read::Outcome::read)
            return version;
        // The scan takes its offsets from file.bytes, but later reads go through source. If these
        // were two different versions, the ranges would cut out the wrong bytes, so both size and
        // identity must agree.
        if (!source || source->identity().size != file.bytes.size()
            || HistorySource::identityAt(path()) != source->identity())
            continue;
        version.source = source;
        version.entries = HistoryScan::entries(file.bytes, source, &version.problem);
        // The bytes were read but could not be scanned; the outcome is changed from read to failed
        // so that callers passing it to keepUnreadable() report the right case.
        if (!version.entries)
            version.outcome = RegularFile::Read::Outcome::failed;
        return version;
    }
    version.outcome = RegularFile::Read::Outcome::failed;
    version.problem = QStringLiteral("it kept changing while it was read");
    return version;
}

std::optional<HistoryEntries> HistoryFile::read(QString *problem)
{
    Version version = readVersion();
    if (!version.entries)
        *problem = version.problem;
    return version.entries;
}

HistoryEntries HistoryFile::load(const std::function<void(HistoryEntries)> &firstScreen)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const AdvisoryLock lock(lockPath());
    // Hands over up to 64 leading entries before the full read, so that a long history can show
    // something early. The complete list still comes as the return value.
    if (firstScreen) {
        constexpr qsizetype screenful = 64;
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (const auto source = HistorySource::adopt(fd)) {
            if (HistoryEntries screen = HistoryScan::leading(source, screenful); !screen.isEmpty())
                firstScreen(std::move(screen));
        }
    }
    Version version = readVersion();
    if (!version.entries) {
        qCWarning(lcStores) << "Conversations file" << path() << "is unreadable:" << version.problem;
        m_file.keepUnreadable(version.outcome, version.problem);
        // Looked up again after keepUnreadable(), so that m_known describes whatever that call
        // left at the path.
        m_known = HistorySource::identityAt(path());
        return {};
    }
    // None when there was no file; isKnownVersion() then holds for as long as none appears.
    m_known = version.source ? std::optional(version.source->identity()) : std::nullopt;
    qCDebug(lcStores) << "Loaded" << version.entries->size() << "conversations from" << path();
    return *version.entries;
}

bool HistoryFile::isKnownVersion() const
{
    return HistorySource::identityAt(path()) == m_known;
}

std::optional<HistoryEntries> HistoryFile::refresh()
{
    const AdvisoryLock lock(lockPath());
    if (isKnownVersion())
        return std::nullopt;
    Version version = readVersion();
    // An unreadable or vanished file brings nothing to show. m_known stays as it was, so the next
    // refresh() or save() still sees the difference.
    if (!version.entries || !version.source)
        return std::nullopt;
    m_known = version.source->identity();
    return version.entries;
}

HistoryFile::Saved HistoryFile::save(const HistoryEntries &entries, const QSet<QUuid> &deleted)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const AdvisoryLock lock(lockPath());
    if (!m_file.mayReplace()) {
        qCWarning(lcStores) << "Not saving the conversations: what is at" << path() << "is not ours to replace";
        return refused();
    }
    // A file that has vanished leaves nothing to merge with, so it is written anew like a known
    // version.
    if (isKnownVersion() || !HistorySource::identityAt(path()))
        return write(entries);

    Version theirs = readVersion();
    if (!theirs.entries) {
        // Neither ours nor readable: keep it aside as at start, then write what we have.
        qCWarning(lcStores) << "Conversations file" << path() << "changed and is unreadable:" << theirs.problem;
        m_file.keepUnreadable(theirs.outcome, theirs.problem);
        if (!m_file.mayReplace())
            return refused();
        return write(entries);
    }
    qCDebug(lcStores) << "Conversations file" << path() << "was changed by another program; merging";
    // Set before the write: if that fails, the next save() takes this version as known and does
    // not merge it again, which is why the merged list goes back to the caller below.
    m_known = theirs.source ? std::optional(theirs.source->identity()) : std::nullopt;
    HistoryEntries merged = HistoryMerge::merged(entries, *theirs.entries, deleted);
    // Passed as a copy, because a failed write returns no entries and merged is still needed then.
    Saved saved = write(merged);
    saved.merged = true;
    if (!saved.written)
        saved.entries = std::move(merged);
    return saved;
}

HistoryFile::Saved HistoryFile::write(HistoryEntries entries)
{
    Saved saved;
    // QSaveFile writes to a temporary file and renames it on commit, so the old version stays
    // whole until then and its ranges can be copied from. Access is limited to the owner before
    // the first byte goes out.
    QSaveFile file(path());
    // Unbuffered: every byte goes through the descriptor, in order with the kernel's copies.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        saved.problem = file.errorString();
        qCWarning(lcStores) << "Could not save the conversations to" << path() << ":" << saved.problem;
        return saved;
    }
    const int out = file.handle();
    // The new version, held open for the ranges, is the temporary file that becomes it.
    const int readBack
        = ::open(QFile::encodeName(QStringLiteral("/proc/self/fd/%1").arg(out)).constData(), O_RDONLY | O_CLOEXEC);

    // Many entries share one source, so whether a version is unchanged is asked once per source
    // and remembered for this write.
    QHash<const HistorySource *, bool> usable;
    qint64 at = 0;
    // Until the commit nothing else owns readBack, so each early exit has to close it. The result
    // keeps written false and carries no entries.
    const auto fail = [&](const QString &problem) {
        if (readBack >= 0)
            ::close(readBack);
        file.cancelWriting();
        saved.problem = problem;
        qCWarning(lcStores) << "Could not save the conversations to" << path() << ":" << problem;
        return saved;
    };
    const auto put = [&](QByteArrayView bytes) {
        auto problem = writeAll(out, bytes.data(), bytes.size());
        at += bytes.size();
        return problem;
    };
    if (auto problem = put("["))
        return fail(*problem);
    QList<StoredRange> ranges;
    ranges.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            if (auto problem = put(","))
                return fail(*problem);
        }
        const HistoryEntry &entry = entries.at(i);
        // The range starts after the bracket or comma. With 5 pending bytes and then a stored
        // range of 7, the entries start at 1 and 7, the closing bracket is at 14 and the file has
        // 15 bytes.
        const qint64 start = at;
        if (entry.isChanged() || !entry.stored.isValid()) {
            if (auto problem = put(entry.pending))
                return fail(*problem);
            saved.bytesEncoded += entry.pending.size();
            // The source stays null until the commit has succeeded; the entries keep their old
            // ranges until then, so a failure changes none of them.
            ranges.append({nullptr, start, entry.pending.size(), StoredRange::hashOf(entry.pending)});
            continue;
        }
        const StoredRange &range = entry.stored;
        auto known = usable.find(range.source.get());
        if (known == usable.end())
            known = usable.insert(range.source.get(), range.source->unchanged());
        if (*known) {
            if (auto problem = copyRange(range, out))
                return fail(*problem);
            // copyRange() writes past put(), so the position has to be advanced here, or every
            // later range would start too early.
            at += range.length;
        } else {
            // The version was changed in place: only bytes that still match their hash are ours.
            const auto bytes = range.read();
            // Giving up the save keeps the old file in place; leaving the entry out would drop a
            // conversation.
            if (!bytes)
                return fail(QStringLiteral("the history file was changed while in use"));
            if (auto problem = put(*bytes))
                return fail(*problem);
        }
        saved.bytesCopied += range.length;
        ranges.append({nullptr, start, range.length, range.hash});
    }
    if (auto problem = put("]"))
        return fail(*problem);
    struct stat status
    { };
    // Compares the real size with the counted one before the commit, since the recorded ranges are
    // right only if both agree.
    if (::fstat(out, &status) != 0 || status.st_size != at)
        return fail(QStringLiteral("the new history file is not the size written"));
    if (!file.commit()) {
        saved.problem = file.errorString();
        if (readBack >= 0)
            ::close(readBack);
        qCWarning(lcStores) << "Could not save the conversations to" << path() << ":" << saved.problem;
        return saved;
    }
    // readBack already refers to the file that the commit put in place. Opening by path could meet
    // a newer file from another program, so it is only the fallback.
    std::shared_ptr<const HistorySource> source = HistorySource::adopt(
        readBack >= 0 ? readBack : ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    m_known = source ? std::optional(source->identity()) : HistorySource::identityAt(path());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        HistoryEntry &entry = entries[i];
        // Only with the new version open can an entry let go of its pending bytes. Otherwise it
        // keeps them and its old range, stays readable and is written from those next time.
        if (source) {
            entry.stored = ranges.at(i);
            entry.stored.source = source;
            entry.pending.clear();
            entry.changedAt = 0;
        }
    }
    saved.written = true;
    saved.fileSize = at;
    saved.entries = std::move(entries);
    return saved;
}
