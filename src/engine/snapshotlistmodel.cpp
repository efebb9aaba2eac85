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
    case ConversationsRole:
        if (!row.conversations)
            return tr("cannot be read");
        return *row.conversations == 1 ? tr("1 conversation") : tr("%1 conversations").arg(*row.conversations);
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
    for (const auto &entry : snapshots.list()) {
        const QString key = entry.name + u'/' + QString::number(entry.bytes);
        if (!m_counts.contains(key))
            m_counts.insert(key, HistorySnapshots::conversationCount(entry.path));
        rows.append({entry, m_counts.value(key)});
    }
    // A handful of rows read again from disk: a reset is the honest change.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString SnapshotListModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry.name : QString();
}
