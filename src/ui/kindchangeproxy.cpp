/*
 * Mirrors a flat source model row for row while keeping its own list of each row's kind. Values
 * and role names are read straight from the source; the stored kinds supply the row count and the
 * old value against which a source change is compared. Inserts, removals and resets of the source
 * are forwarded with the list updated between the begin and end calls, and data changes are split
 * into plain changes and row replacements.
 */
#include "kindchangeproxy.h"

void KindChangeProxy::setSourceModel(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    beginResetModel();
    // The old source may live on, and its signals would otherwise still edit the kinds kept for
    // the new one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginInsertRows({}, first, last);
                });
        connect(m_source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    // The source holds the new rows by now, so their kinds can be read; going
                    // upwards puts each at its final place, as rows 2, 3 and 4 for first 2 and
                    // last 4.
                    for (int row = first; row <= last; ++row)
                        m_kinds.insert(row, sourceKind(row));
                    endInsertRows();
                });
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginRemoveRows({}, first, last);
                });
        connect(m_source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    m_kinds.remove(first, last - first + 1);
                    endRemoveRows();
                });
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, &KindChangeProxy::beginResetModel);
        connect(m_source, &QAbstractItemModel::modelReset, this, [this] {
            reload();
            endResetModel();
        });
        // Sources of this proxy do not move rows; a layout change is taken as a reset.
        connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, &KindChangeProxy::beginResetModel);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, [this] {
            reload();
            endResetModel();
        });
        connect(m_source, &QAbstractItemModel::dataChanged, this, &KindChangeProxy::sourceRowsChanged);
        // The QPointer is already null when destroyed() arrives, so the rows are dropped without
        // asking the source.
        connect(m_source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_kinds.clear();
            endResetModel();
        });
    }
    reload();
    endResetModel();
    emit sourceModelChanged();
}

void KindChangeProxy::setKindRole(const QByteArray &role)
{
    if (m_kindRole == role)
        return;
    beginResetModel();
    m_kindRole = role;
    reload();
    endResetModel();
    emit kindRoleChanged();
}

int KindChangeProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_kinds.size());
}

QVariant KindChangeProxy::data(const QModelIndex &index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_source->index(index.row(), 0).data(role);
}

QHash<int, QByteArray> KindChangeProxy::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}

void KindChangeProxy::reload()
{
    m_kinds.clear();
    // A missing role gives -1, which makes every kind empty, so no data change then replaces a
    // row. The id is looked up only here and stays fixed until the next reload.
    m_kindRoleId = m_source ? m_source->roleNames().key(m_kindRole, -1) : -1;
    const int rows = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        m_kinds.append(sourceKind(row));
}

QString KindChangeProxy::sourceKind(int row) const
{
    return m_kindRoleId < 0 ? QString() : m_source->index(row, 0).data(m_kindRoleId).toString();
}

void KindChangeProxy::sourceRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles)
{
    if (topLeft.parent().isValid())
        return;
    // Runs of rows that kept their kind go out as one change each.
    int runStart = -1;
    const auto flush = [&](int end) {
        if (runStart >= 0)
            emit dataChanged(index(runStart), index(end), roles);
        runStart = -1;
    };
    // With rows 2 to 5 changed and a new kind at row 4, this reports 2 to 3, replaces 4, then
    // reports 5 alone.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QString kind = sourceKind(row);
        if (kind == m_kinds.at(row)) {
            if (runStart < 0)
                runStart = row;
            continue;
        }
        flush(row - 1);
        replaceRow(row, kind);
    }
    flush(bottomRight.row());
}

void KindChangeProxy::replaceRow(int row, const QString &kind)
{
    // The stored list shrinks and grows inside its own begin and end pair, so rowCount() agrees
    // with each signal: 10 rows, then 9, then 10.
    beginRemoveRows({}, row, row);
    m_kinds.removeAt(row);
    endRemoveRows();
    beginInsertRows({}, row, row);
    m_kinds.insert(row, kind);
    endInsertRows();
}
