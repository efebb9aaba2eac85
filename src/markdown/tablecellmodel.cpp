/*
 * Compares the new cells with the held ones position by position, then grows or shrinks the tail,
 * and signals the view for exactly what differs. An equal list returns early, so cellsChanged is
 * emitted once for a real change, after the rows are up to date.
 */
#include "tablecellmodel.h"

void TableCellModel::setCells(const QStringList &cells)
{
    if (cells == m_cells)
        return;
    const qsizetype common = std::min(cells.size(), m_cells.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (m_cells[i] == cells[i])
            continue;
        m_cells[i] = cells[i];
        emit dataChanged(index(int(i)), index(int(i)));
    }
    // The list must change between the begin and end calls. Going from 4 cells to 6 inserts rows 4
    // to 5; going from 6 to 4 removes the same rows.
    if (cells.size() > m_cells.size()) {
        beginInsertRows({}, int(m_cells.size()), int(cells.size() - 1));
        m_cells.append(cells.sliced(m_cells.size()));
        endInsertRows();
    } else if (cells.size() < m_cells.size()) {
        beginRemoveRows({}, int(cells.size()), int(m_cells.size() - 1));
        m_cells.resize(cells.size());
        endRemoveRows();
    }
    emit cellsChanged();
}

int TableCellModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no cell has children.
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant TableCellModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return role == RichTextRole || role == Qt::DisplayRole ? m_cells.at(index.row()) : QVariant();
}

QHash<int, QByteArray> TableCellModel::roleNames() const
{
    return {{RichTextRole, "richText"}};
}
