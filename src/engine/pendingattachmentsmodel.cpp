/*
 * Holds the waiting attachments in one flat list and serves them to a view, each list row being
 * one attachment. The mutators change the list between the matching begin and end calls, so views
 * stay in step with the rows, and emit countChanged only once the change is complete.
 */
#include "pendingattachmentsmodel.h"

#include <QLocale>

int PendingAttachmentsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PendingAttachmentsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const PendingAttachment &item = m_items.at(index.row());
    switch (role) {
    case nameRole:
        return item.attachment.name;
    case detailRole:
        return detailText(item);
    case isImageRole:
        return item.attachment.isImage();
    case digestRole:
        return item.attachment.sha256;
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingAttachmentsModel::roleNames() const
{
    return {{nameRole, "name"}, {detailRole, "detail"}, {isImageRole, "isImage"}, {digestRole, "digest"}};
}

void PendingAttachmentsModel::append(const PendingAttachment &item)
{
    // The new row's number is the count before the append: with two items, row 2 is announced and
    // then filled.
    beginInsertRows({}, count(), count());
    m_items.append(item);
    endInsertRows();
    emit countChanged();
}

void PendingAttachmentsModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void PendingAttachmentsModel::clear()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit countChanged();
}

QString PendingAttachmentsModel::detailText(const PendingAttachment &item)
{
    const QString size = QLocale().formattedDataSize(item.attachment.byteCount, 1, QLocale::DataSizeTraditionalFormat);
    // Without a page count above zero the text is the size alone.
    if (item.pageCount > 0)
        return tr("%n page(s), %1", nullptr, item.pageCount).arg(size);
    return size;
}
