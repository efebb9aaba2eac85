#pragma once

#include "attachments/attachmentintake.h"

#include <QAbstractListModel>

// The files waiting above the composer to go with the next message, as chips: name, size (or a
// PDF's pages), whether it is an image, and the digest its thumbnail is read by.
class PendingAttachmentsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { nameRole = Qt::UserRole + 1, detailRole, isImageRole, digestRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<PendingAttachment> &items() const { return m_items; }
    void append(const PendingAttachment &item);
    void removeAt(int row);
    void clear();

    // "12.5 KiB", or the pages and size of a PDF.
    static QString detailText(const PendingAttachment &item);

signals:
    void countChanged();

private:
    QList<PendingAttachment> m_items;
};
