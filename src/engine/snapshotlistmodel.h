#pragma once

#include "model/historysnapshots.h"

#include <QAbstractListModel>

#include <thread>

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
    ~SnapshotListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the folder again. The snapshots' conversation counts are read on a thread of its
    // own and arrive as row changes: a large history takes a while to read, and the list is made
    // when the program starts.
    void refresh(const HistorySnapshots &snapshots);
    QString nameAt(int row) const;

private:
    struct Row
    {
        HistorySnapshots::Entry entry;
        // Outer: counted yet; inner: none when the snapshot cannot be read.
        std::optional<std::optional<qsizetype>> conversations;
    };

    void counted(quint64 generation, int row, std::optional<qsizetype> count);

    QList<Row> m_rows;
    quint64 m_generation = 0;
    std::jthread m_counter;
};
