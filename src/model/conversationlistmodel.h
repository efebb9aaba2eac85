#pragma once

#include "conversation.h"

#include <QAbstractListModel>

// The conversations in sidebar order, as a list model. The store changes it only through the
// row operations below, so views get one row signal per change instead of a reset.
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
    };
    Q_ENUM(Role)

    explicit ConversationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Conversations &conversations() const { return m_conversations; }
    // Row of the first conversation with this id, or -1.
    int indexOf(const QUuid &id) const;

    void resetTo(Conversations conversations);
    void prepend(const Conversation &conversation);
    void replace(int row, const Conversation &conversation);
    void moveToFront(int row);
    void removeAt(int row);

    static QString updatedText(const QDateTime &moment);

private:
    Conversations m_conversations;
};
