/*
 * Presents the history entries to views as a flat list of rows with named roles. Each change to
 * m_entries is wrapped in the matching begin and end calls or followed by dataChanged, which keeps
 * attached views in step. The model does not sort: its caller decides the order by choosing where
 * entries go, and finds rows with indexOf().
 */
#include "conversationlistmodel.h"

#include "jsonread.h"
#include "text/displaytext.h"

#include <QLocale>

ConversationListModel::ConversationListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int ConversationListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has a count of 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ConversationSummary &conversation = m_entries.at(index.row()).summary;
    switch (role) {
    case IdRole:
        return JsonRead::uuidString(conversation.id);
    case Qt::DisplayRole:
    case TitleRole:
        return DisplayText::printable(conversation.title);
    case UpdatedAtRole:
        return conversation.updatedAt.toDateTime();
    case UpdatedTextRole:
        return updatedText(conversation.updatedAt.toDateTime());
    case MessageCountRole:
        return int(conversation.messageCount);
    case PinnedRole:
        return conversation.pinned;
    case FolderIDRole:
        // No folder is given as an empty string, so the role yields a string either way.
        return conversation.folderID ? JsonRead::uuidString(*conversation.folderID) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {TitleRole, "title"},
        {UpdatedAtRole, "updatedAt"},
        {UpdatedTextRole, "updatedText"},
        {MessageCountRole, "messageCount"},
        {PinnedRole, "pinned"},
        {FolderIDRole, "folderID"},
    };
}

int ConversationListModel::indexOf(const QUuid &id) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).summary.id == id)
            return row;
    }
    // Callers must check for -1 before passing the row on, as replace(), moveToFront() and
    // removeAt() use it unchecked.
    return -1;
}

void ConversationListModel::resetTo(HistoryEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void ConversationListModel::prepend(const HistoryEntry &entry)
{
    beginInsertRows({}, 0, 0);
    m_entries.prepend(entry);
    endInsertRows();
}

void ConversationListModel::append(const HistoryEntries &entries)
{
    // An empty insertion would announce a last row before the first. Adding 3 entries to 5
    // announces rows 5 to 7; adding none would announce 5 to 4.
    if (entries.isEmpty())
        return;
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + entries.size() - 1));
    m_entries.append(entries);
    endInsertRows();
}

void ConversationListModel::replace(int row, const HistoryEntry &entry)
{
    m_entries[row] = entry;
    const QModelIndex changed = index(row);
    // No roles are listed, which tells views that any of them may have changed.
    emit dataChanged(changed, changed);
}

void ConversationListModel::moveToFront(int row)
{
    // Qt refuses to move a row onto its own place, and endMoveRows() must not follow a refused
    // begin. For other rows, moving row 2 of A, B, C gives C, A, B.
    if (row == 0)
        return;
    beginMoveRows({}, row, row, {}, 0);
    m_entries.move(row, 0);
    endMoveRows();
}

void ConversationListModel::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

QString ConversationListModel::updatedText(const QDateTime &moment)
{
    // English month names whatever the user's locale: the sidebar's texts are fixed English.
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("MMM d, HH:mm"));
}
