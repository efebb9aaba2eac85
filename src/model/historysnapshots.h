#pragma once

#include "conversation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ConversationStore;

// Copies of the conversations file kept in "snapshots/" beside it (folder 0700, files 0600),
// named after the moment (UTC) and the reason: "2027-01-04T09-30-00Z-daily.json". A daily one is
// taken once per (UTC) day while the program runs, one before every import and one before every
// restore. After each new snapshot the folder is rotated: the 7 newest daily ones stay, and of
// the older daily ones the newest of each of 4 more weeks; of those taken before an import or a
// restore, the 5 newest. Files in the folder with other names are never touched.
// The clock is injectable so that rotation is tested with stepped time. Main thread only.
class HistorySnapshots
{
public:
    using Clock = std::function<QDateTime()>;

    enum class Kind { daily, beforeImport, beforeRestore };

    struct Entry
    {
        QString name; // the file name, which is also what restore() takes
        QString path;
        Kind kind = Kind::daily;
        QDateTime takenAt; // UTC
        qint64 bytes = 0;
    };

    static constexpr int dailyKept = 7;
    static constexpr int weeklyKept = 4;
    static constexpr int beforeChangeKept = 5;

    explicit HistorySnapshots(QString historyPath, Clock clock = {});

    QString folder() const;
    // Newest first.
    QList<Entry> list() const;
    std::optional<Entry> find(const QString &name) const;

    // Copies the conversations file now and rotates. None on success, also when there is no file
    // yet or something else than a file stands there (there is nothing to keep; *name is then
    // empty); otherwise (a file that cannot be read, no room) why it failed.
    std::optional<QString> take(Kind kind, QString *name = nullptr);
    // A daily snapshot when none was taken today (UTC); none when taken or not due.
    std::optional<QString> takeDailyIfDue();
    bool dailyDue() const;

    // How many conversations a snapshot holds; none when it cannot be read as a history.
    static std::optional<qsizetype> conversationCount(const QString &path);

    // Replaces the store's whole history by the snapshot's, after a snapshot of the current state
    // (its name in *keptAs). Nothing changes when the snapshot cannot be read or the current
    // state cannot be kept. None on success, otherwise why not.
    std::optional<QString> restore(const QString &name, ConversationStore &store, QString *keptAs = nullptr);

    static QString kindWord(Kind kind);

private:
    void rotate() const;

    QString m_historyPath;
    Clock m_clock;
};
