/*
 * Keeps copies of the history file whose names carry their time, kind and counter. There is no
 * index, so listing, finding, the daily check and rotation all start from the folder's contents
 * and parse the names again. Taking a copy reads the history file, writes it under an unused name
 * and then rotates. Restoring loads the chosen copy, keeps the current state by that same path,
 * and only then gives the store the new list.
 */
#include "historysnapshots.h"

#include "atomicwrite.h"
#include "conversationfile.h"
#include "conversationstore.h"
#include "jsonarraysplit.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");

const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2})Z-(daily|import|restore)(?:-(\\d+))?\\.json$"));
    return pattern;
}

std::optional<HistorySnapshots::Kind> kindOf(const QString &word)
{
    // Compares with kindWord so that reading and writing names agree. A new kind must be added
    // here, in kindWord and in namePattern, or its files are not listed.
    for (auto kind :
         {HistorySnapshots::Kind::daily, HistorySnapshots::Kind::beforeImport, HistorySnapshots::Kind::beforeRestore}) {
        if (HistorySnapshots::kindWord(kind) == word)
            return kind;
    }
    return std::nullopt;
}

std::optional<HistorySnapshots::Entry> entryOf(const QFileInfo &file)
{
    const auto match = namePattern().match(file.fileName());
    if (!match.hasMatch() || !file.isFile())
        return std::nullopt;
    QDateTime takenAt = QDateTime::fromString(match.captured(1), timeFormat);
    // fromString takes the digits as local time; this changes the label to UTC without converting.
    // The pattern lets a month 13 through, which the validity test below rejects.
    takenAt.setTimeSpec(Qt::UTC);
    const auto kind = kindOf(match.captured(2));
    if (!takenAt.isValid() || !kind)
        return std::nullopt;
    return HistorySnapshots::Entry {file.fileName(), file.absoluteFilePath(), *kind, takenAt, file.size()};
}

int weekKey(const QDateTime &time)
{
    int year = 0;
    // weekNumber gives the ISO week and sets the year that week belongs to: 2027-01-01 is in week
    // 53 of 2026, so its key is 202653, the same as for 2026-12-31. With the calendar year, that
    // week would be split at New Year.
    const int week = time.date().weekNumber(&year);
    return year * 100 + week;
}

} // namespace

HistorySnapshots::HistorySnapshots(QString historyPath, Clock clock)
    : m_historyPath(std::move(historyPath))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{ }

QString HistorySnapshots::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::daily:
        return QStringLiteral("daily");
    case Kind::beforeImport:
        return QStringLiteral("import");
    case Kind::beforeRestore:
        return QStringLiteral("restore");
    }
    return {};
}

QString HistorySnapshots::folder() const
{
    return QFileInfo(m_historyPath).absolutePath() + QStringLiteral("/snapshots");
}

QList<HistorySnapshots::Entry> HistorySnapshots::list() const
{
    QList<Entry> entries;
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (auto entry = entryOf(file))
            entries.append(*entry);
    }
    // Names of one second differ only by their counter, which grows with time as well.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.takenAt != b.takenAt)
            return a.takenAt > b.takenAt;
        // Within one kind a longer name has the higher counter: import-10 comes before import-9,
        // which comparing the text alone would reverse.
        if (a.name.size() != b.name.size())
            return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    return entries;
}

std::optional<HistorySnapshots::Entry> HistorySnapshots::find(const QString &name) const
{
    for (const Entry &entry : list()) {
        if (entry.name == name)
            return entry;
    }
    return std::nullopt;
}

std::optional<QString> HistorySnapshots::take(Kind kind, QString *name)
{
    if (name)
        name->clear();
    const RegularFile::Read file = RegularFile::read(m_historyPath, ConversationFile::maxBytes);
    // A folder or device at the path is no history to keep (and the store writes none there).
    if (file.outcome == RegularFile::Read::Outcome::missing || file.outcome == RegularFile::Read::Outcome::notRegular)
        return std::nullopt;
    if (file.outcome != RegularFile::Read::Outcome::read)
        return file.problem;
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return QCoreApplication::translate("HistorySnapshots", "the folder %1 cannot be created").arg(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString stem = m_clock().toUTC().toString(timeFormat) + QStringLiteral("Z-") + kindWord(kind);
    QString fileName = stem + QStringLiteral(".json");
    for (int counter = 2; QFileInfo::exists(dir + u'/' + fileName); ++counter)
        fileName = stem + QStringLiteral("-%1.json").arg(counter);
    if (const auto problem = AtomicWrite::write(dir + u'/' + fileName, file.bytes, AtomicWrite::Access::ownerOnly))
        return *problem;
    if (name)
        *name = fileName;
    // Reached only after a successful write, so a failed copy costs no older one.
    rotate();
    return std::nullopt;
}

bool HistorySnapshots::dailyDue() const
{
    const QDate today = m_clock().toUTC().date();
    const QList<Entry> entries = list();
    return std::none_of(entries.begin(), entries.end(),
                        [&](const Entry &entry) { return entry.kind == Kind::daily && entry.takenAt.date() == today; });
}

std::optional<QString> HistorySnapshots::takeDailyIfDue()
{
    if (!dailyDue())
        return std::nullopt;
    return take(Kind::daily);
}

// Relies on list() being newest first, since counting decides what stays. With one daily copy a
// day up to Sunday 2027-01-10, the seven from 4 January on stay and mark week 202701; 3 January is
// then kept for week 202653, and 2 January is removed.
void HistorySnapshots::rotate() const
{
    QList<Entry> old;
    int daily = 0;
    int beforeChange = 0;
    int weekly = 0;
    QSet<int> weeksKept;
    for (const Entry &entry : list()) {
        if (entry.kind != Kind::daily) {
            // Import and restore copies share one count, so the sixth newest of both together
            // goes.
            if (++beforeChange > beforeChangeKept)
                old.append(entry);
            continue;
        }
        const int week = weekKey(entry.takenAt);
        if (++daily <= dailyKept) {
            weeksKept.insert(week);
            continue;
        }
        // The newest of a week that no kept snapshot covers yet, for up to weeklyKept weeks.
        if (!weeksKept.contains(week) && weekly < weeklyKept) {
            weeksKept.insert(week);
            ++weekly;
            continue;
        }
        old.append(entry);
    }
    for (const Entry &entry : old)
        QFile::remove(entry.path);
}

std::optional<qsizetype> HistorySnapshots::conversationCount(const QString &path)
{
    const RegularFile::Read file = RegularFile::read(path, ConversationFile::maxBytes);
    if (file.outcome != RegularFile::Read::Outcome::read)
        return std::nullopt;
    // Counts by splitting alone; the conversations are not decoded, so a count does not prove that
    // a restore will succeed.
    const auto elements = JsonArraySplit::elements(file.bytes);
    if (!elements)
        return std::nullopt;
    return elements->size();
}

std::optional<QString> HistorySnapshots::restore(const QString &name, ConversationStore &store, QString *keptAs)
{
    const auto entry = find(name);
    if (!entry)
        return QCoreApplication::translate("HistorySnapshots", "there is no snapshot named \"%1\" in %2")
            .arg(name, folder());
    QString problem;
    // Read before take() below, whose rotation may remove this very snapshot, for example when it
    // is the fifth newest taken before a change.
    const auto conversations = ConversationFile(entry->path).read(&problem);
    if (!conversations)
        return QCoreApplication::translate("HistorySnapshots", "the snapshot %1 cannot be read: %2")
            .arg(entry->name, problem);
    // take() copies the file and not the store's memory, so changes still waiting must reach the
    // file first.
    store.flush();
    if (const auto failure = take(Kind::beforeRestore, keptAs))
        return QCoreApplication::translate("HistorySnapshots", "no snapshot of the current history could be kept (%1)")
            .arg(*failure);
    store.replaceAll(*conversations);
    store.flush();
    // The store has already been given the new list here, so unlike the failures above this one
    // does not leave it as it was.
    if (const QString failure = store.saveProblem(); !failure.isEmpty())
        return QCoreApplication::translate("HistorySnapshots", "the restored history could not be saved to %1: %2")
            .arg(store.filePath(), failure);
    return std::nullopt;
}
