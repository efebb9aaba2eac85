#pragma once

#include <QAbstractListModel>
#include <QStringList>

// A table's cells for a grid view, one row per cell (role "richText"). Setting new cells updates
// the rows by position: unchanged cells keep their rows unsignalled, changed ones get dataChanged
// and cells past the old end are inserted or removed, so a table that grows while a reply streams
// lays out only its new or changed cells instead of making every cell again. Main thread only.
class TableCellModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList cells READ cells WRITE setCells NOTIFY cellsChanged)

public:
    enum Role { RichTextRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    QStringList cells() const { return m_cells; }
    void setCells(const QStringList &cells);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cellsChanged();

private:
    QStringList m_cells;
};
