#pragma once

#include "conversationfile.h"
#include "historyentry.h"

#include <QSet>

#include <functional>

// The conversations file as the store's writer sees it: read into entries, and written from
// entries whose unchanged conversations are copied from the file version they were read from
// (copy_file_range, no pass through memory) while only changed ones are written from memory.
// Every read-check-write step holds the advisory lock "<file>.lock"; when the file is not the
// version this object last read or wrote, another program wrote it, and a save merges by id
// (HistoryMerge) instead of overwriting its work. Each write is one atomic replace in the
// format ConversationFile reads, owner-only. Not thread-safe: one thread uses it.
class HistoryFile
{
public:
    explicit HistoryFile(QString path);

    QString path() const { return m_file.path(); }
    QString lockPath() const { return path() + QStringLiteral(".lock"); }

    // Reads without changing anything: newest first, empty when the file is missing, none (with
    // the reason in problem) when it cannot be read or decoded.
    std::optional<HistoryEntries> read(QString *problem);
    // What the writing store starts from: creates the folder, moves an unreadable file aside
    // (see ConversationFile) and remembers the version read.
    // firstScreen, when given, gets the conversations at the start of the file as soon as they
    // are read, before the rest (see HistoryScan::leading).
    HistoryEntries load(const std::function<void(HistoryEntries)> &firstScreen = {});
    QString loadProblem() const { return m_file.loadProblem(); }
    QString movedAsidePath() const { return m_file.movedAsidePath(); }

    struct Saved
    {
        bool written = false;
        QString problem; // why nothing was written
        // The list the file holds now, with ranges in it; after a merge whose write failed, the
        // merged list with ranges in the other program's file. None when the write failed alone.
        std::optional<HistoryEntries> entries;
        bool merged = false;
        qint64 bytesCopied = 0;
        qint64 bytesEncoded = 0;
        qint64 fileSize = 0; // of the file written
    };
    // Writes the list; deleted names conversations removed since the last acknowledged save.
    Saved save(const HistoryEntries &entries, const QSet<QUuid> &deleted);
    // When another program replaced or changed the file: its list, which becomes the known
    // version; none when the file is the version last read or written (or cannot be read).
    std::optional<HistoryEntries> refresh();

private:
    struct Version
    {
        std::optional<HistoryEntries> entries;
        std::shared_ptr<const HistorySource> source;
        RegularFile::Read::Outcome outcome = RegularFile::Read::Outcome::missing;
        QString problem;
    };

    Version readVersion();
    bool isKnownVersion() const;
    Saved write(HistoryEntries entries);

    ConversationFile m_file;
    // The file as last read or written; none while it was missing.
    std::optional<HistorySource::Identity> m_known;
};
