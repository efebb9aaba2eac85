#pragma once

#include "historyentry.h"

#include <QAbstractListModel>

// The conversations in sidebar order, as a list model over the store's entries (summaries, no
// messages). The store changes it only through the row operations below, so views get one row
// signal per change instead of a reset; entry() changes what views do not show.
class ConversationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // upper-case UUID text
        TitleRole, // the title as shown (DisplayText::printable)
        UpdatedAtRole, // QDateTime of the last change of the messages
        UpdatedTextRole, // the same moment as "MMM d, HH:mm" in local time
        MessageCountRole, // number of messages
        PinnedRole, // kept at the top of the sidebar
        FolderIDRole, // upper-case UUID text of its folder; empty when in none
    };
    Q_ENUM(Role)

    explicit ConversationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const HistoryEntries &entries() const { return m_entries; }
    // Row of the first conversation with this id, or -1.
    int indexOf(const QUuid &id) const;

    void resetTo(HistoryEntries entries);
    void prepend(const HistoryEntry &entry);
    void append(const HistoryEntries &entries);
    void replace(int row, const HistoryEntry &entry);
    // For what no role shows (where the bytes are): no signal.
    HistoryEntry &entry(int row) { return m_entries[row]; }
    void moveToFront(int row);
    void removeAt(int row);

    static QString updatedText(const QDateTime &moment);

private:
    HistoryEntries m_entries;
};
