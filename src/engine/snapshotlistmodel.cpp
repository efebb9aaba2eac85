/*
 * Lists the history's snapshots and fills in their conversation counts afterwards. refresh()
 * resets the rows with the counts open, then a thread counts file by file and posts each result to
 * this object's thread, where counted() stores it and announces the one row. The counting thread
 * never touches the rows; it works on its own copy of the paths.
 */
#include "snapshotlistmodel.h"

#include <QLocale>

int SnapshotListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SnapshotListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.entry.name;
    case TakenAtRole:
        return row.entry.takenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case SizeRole:
        return QLocale().formattedDataSize(row.entry.bytes);
    case ConversationsRole: {
        if (!row.conversations)
            return tr("counting…");
        const std::optional<qsizetype> count = *row.conversations;
        if (!count)
            return tr("cannot be read");
        return *count == 1 ? tr("1 conversation") : tr("%1 conversations").arg(*count);
    }
    case ReasonRole:
        switch (row.entry.kind) {
        case HistorySnapshots::Kind::daily:
            return tr("Daily");
        case HistorySnapshots::Kind::beforeImport:
            return tr("Before import");
        case HistorySnapshots::Kind::beforeRestore:
            return tr("Before restore");
        }
        return {};
    default:
        return {};
    }
}

QHash<int, QByteArray> SnapshotListModel::roleNames() const
{
    return {{NameRole, "name"},
            {TakenAtRole, "takenAt"},
            {SizeRole, "size"},
            {ConversationsRole, "conversations"},
            {ReasonRole, "reason"}};
}

void SnapshotListModel::refresh(const HistorySnapshots &snapshots)
{
    QList<Row> rows;
    for (const auto &entry : snapshots.list())
        rows.append({entry, std::nullopt});
    // A handful of rows read again from disk: a reset is the honest change.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();

    const quint64 generation = ++m_generation;
    QStringList paths;
    for (const Row &row : std::as_const(m_rows))
        paths.append(row.entry.path);
    // Assigning a new thread asks the old one to stop and waits until it has finished the file at
    // hand. Counts it had already posted can still arrive; they carry the old generation and are
    // dropped.
    m_counter = std::jthread([this, generation, paths](std::stop_token stop) {
        for (int row = 0; row < paths.size() && !stop.stop_requested(); ++row) {
            const std::optional<qsizetype> count = HistorySnapshots::conversationCount(paths.at(row));
            QMetaObject::invokeMethod(
                this, [this, generation, row, count] { counted(generation, row, count); }, Qt::QueuedConnection);
        }
    });
}

SnapshotListModel::~SnapshotListModel()
{
    // The thread uses this object, so it is stopped and joined before the members go. Results
    // still queued are discarded by Qt with the object.
    m_counter = {};
}

void SnapshotListModel::counted(quint64 generation, int row, std::optional<qsizetype> count)
{
    // A count for a list that was read again since is not this list's.
    if (generation != m_generation || row >= m_rows.size())
        return;
    // An empty count still fills the outer optional, which turns the text from counting to
    // unreadable.
    m_rows[row].conversations = count;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ConversationsRole});
}

QString SnapshotListModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry.name : QString();
}
