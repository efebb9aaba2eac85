#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <functional>

// A small table the provider editor lets the user fill in, one row of text cells each (header
// name and value; model and prices). Each column is a role named after it, plus "problem": why
// the row cannot be saved as it is, empty when it can or is blank. Editing a cell changes that
// row only, so the field being typed in keeps its focus. Main thread only.
class EditableRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using Row = QStringList;
    // Why a row that is not blank cannot be saved; empty when it can.
    using Check = std::function<QString(const Row &)>;

    EditableRowsModel(QStringList columns, Check check, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void setRows(const QList<Row> &rows);
    // The rows with any text, blank ones left out.
    QList<Row> filledRows() const;
    // The first problem of a filled row; empty when every row can be saved.
    QString firstProblem() const;

    Q_INVOKABLE void appendRow();
    Q_INVOKABLE void removeRow(int row);
    Q_INVOKABLE void setCell(int row, const QString &column, const QString &text);

signals:
    // After any edit made through the invokables.
    void edited();

private:
    static bool isBlank(const Row &row);
    QString problemOf(const Row &row) const;

    QStringList m_columns;
    Check m_check;
    QList<Row> m_rows;
};
