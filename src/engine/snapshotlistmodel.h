#pragma once

#include "model/historysnapshots.h"

#include <QAbstractListModel>
#include <QHash>

// The snapshots of the history as the settings window lists them, newest first.
class SnapshotListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // the file name, which restore takes
        TakenAtRole, // local date and time, "2027-01-04 10:30"
        SizeRole, // "12.3 KB"
        ConversationsRole, // "12 conversations", or that it cannot be read
        ReasonRole, // "Daily", "Before import", "Before restore"
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the folder again, and the conversation count of each snapshot not counted before.
    void refresh(const HistorySnapshots &snapshots);
    QString nameAt(int row) const;

private:
    struct Row
    {
        HistorySnapshots::Entry entry;
        std::optional<qsizetype> conversations;
    };

    QList<Row> m_rows;
    // Snapshots never change once written: each is counted once per name and size.
    QHash<QString, std::optional<qsizetype>> m_counts;
};
