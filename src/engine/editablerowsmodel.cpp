/*
 * Keeps a list of text rows and shows each column, plus a computed problem, as a role. Rows enter
 * in bulk through setRows or one by one through appendRow, and both give them at least one cell
 * per column, which setCell relies on. The problem is not stored: the check given to the
 * constructor runs again on each read.
 */
#include "editablerowsmodel.h"

#include "text/texttrim.h"

#include <algorithm>

EditableRowsModel::EditableRowsModel(QStringList columns, Check check, QObject *parent)
    : QAbstractListModel(parent)
    , m_columns(std::move(columns))
    , m_check(std::move(check))
{ }

int EditableRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EditableRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    // Roles start at UserRole + 1. With two columns, UserRole + 1 and + 2 are the cells and + 3
    // gives column 2, equal to the column count, which is the problem.
    const int column = role - Qt::UserRole - 1;
    if (column >= 0 && column < m_columns.size())
        return row.value(column);
    if (column == m_columns.size())
        return problemOf(row);
    return {};
}

QHash<int, QByteArray> EditableRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_columns.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_columns.at(i).toUtf8());
    names.insert(Qt::UserRole + 1 + int(m_columns.size()), "problem");
    return names;
}

void EditableRowsModel::setRows(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    for (Row &row : m_rows) {
        // Short rows are padded so that setCell can index any column; extra cells of longer rows
        // are kept.
        while (row.size() < m_columns.size())
            row.append(QString());
    }
    endResetModel();
}

bool EditableRowsModel::isBlank(const Row &row)
{
    // A row without cells counts as blank too, since all_of is true for an empty range.
    return std::all_of(row.begin(), row.end(),
                       [](const QString &cell) { return TextTrim::whitespaceAndNewlines(cell).isEmpty(); });
}

QString EditableRowsModel::problemOf(const Row &row) const
{
    // The check is not run on blank rows, so it need not handle them.
    return isBlank(row) ? QString() : m_check(row);
}

QList<EditableRowsModel::Row> EditableRowsModel::filledRows() const
{
    QList<Row> filled;
    std::copy_if(m_rows.begin(), m_rows.end(), std::back_inserter(filled),
                 [](const Row &row) { return !isBlank(row); });
    return filled;
}

QString EditableRowsModel::firstProblem() const
{
    for (const Row &row : m_rows) {
        if (const QString problem = problemOf(row); !problem.isEmpty())
            return problem;
    }
    return {};
}

void EditableRowsModel::appendRow()
{
    const int row = int(m_rows.size());
    // The view must be told before the list changes. With 3 rows, the new one is announced as row
    // 3.
    beginInsertRows({}, row, row);
    Row blank;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        blank.append(QString());
    m_rows.append(blank);
    endInsertRows();
    emit edited();
}

void EditableRowsModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit edited();
}

void EditableRowsModel::setCell(int row, const QString &column, const QString &text)
{
    const int col = int(m_columns.indexOf(column));
    // indexOf gives -1 for an unknown column. The bounds are tested before at() reads the cell,
    // and unchanged text sends no signal.
    if (row < 0 || row >= m_rows.size() || col < 0 || m_rows.at(row).at(col) == text)
        return;
    m_rows[row][col] = text;
    const QModelIndex changed = index(row);
    // The problem depends on the whole row, so its role is announced along with the cell's own.
    emit dataChanged(changed, changed, {Qt::UserRole + 1 + col, Qt::UserRole + 1 + int(m_columns.size())});
    emit edited();
}
