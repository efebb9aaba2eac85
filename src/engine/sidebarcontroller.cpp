/*
 * Turns row numbers from the sidebar into conversation IDs and acts on the store with them:
 * selecting, deleting with a timed undo, and renaming. Rows are those of the sidebar's own list
 * model when one is set, otherwise those of the store's list; rowCount(), selectedRow() and idAt()
 * all make that choice the same way. The deleted conversation is held here until it is restored,
 * dismissed, replaced by a later deletion or timed out.
 */
#include "sidebarcontroller.h"

#include "model/conversationstore.h"
#include "text/displaytext.h"

SidebarController::SidebarController(QObject *parent)
    : SidebarController(MainLoopTiming::system(), parent)
{ }

SidebarController::SidebarController(MainLoopTiming timing, QObject *parent)
    : QObject(parent)
    , m_timing(std::move(timing))
{ }

void SidebarController::setChats(ConversationStore *chats)
{
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_chats = chats;
    if (chats) {
        connect(chats, &ConversationStore::selectedIDChanged, this, &SidebarController::selectedRowChanged);
        // Rows move when a conversation is updated, created or deleted.
        connect(chats, &ConversationStore::conversationsChanged, this, &SidebarController::selectedRowChanged);
    }
    emit selectedRowChanged();
}

void SidebarController::setRows(SidebarListModel *rows)
{
    if (rows == m_rows)
        return;
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    if (rows) {
        // Rows coming or going can shift the selected conversation's row while its ID stays the
        // same.
        connect(rows, &QAbstractItemModel::rowsInserted, this, &SidebarController::selectedRowChanged);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &SidebarController::selectedRowChanged);
    }
    emit selectedRowChanged();
}

int SidebarController::rowCount() const
{
    if (m_rows)
        return m_rows->rowCount();
    return m_chats ? m_chats->model()->rowCount() : 0;
}

int SidebarController::selectedRow() const
{
    if (!m_chats || !m_chats->selectedID())
        return -1;
    if (m_rows)
        return m_rows->rowOf(*m_chats->selectedID());
    return m_chats->model()->indexOf(*m_chats->selectedID());
}

// Gives none for a row without a conversation, and also when there is no store. Callers that get
// an ID may therefore use m_chats without checking it.
std::optional<QUuid> SidebarController::idAt(int row) const
{
    if (m_rows)
        return m_chats ? m_rows->idAt(row) : std::nullopt;
    if (!m_chats || row < 0 || row >= m_chats->model()->rowCount())
        return std::nullopt;
    return m_chats->model()->entries().at(row).summary.id;
}

void SidebarController::select(int row)
{
    if (const auto id = idAt(row))
        m_chats->setSelectedID(id);
}

void SidebarController::selectAdjacent(int step)
{
    if (!m_chats || rowCount() == 0)
        return;
    const int current = selectedRow();
    const int last = rowCount() - 1;
    // With rows 0 to 4, a header at row 2 and row 1 selected, step 1 lands on 2 and the loop moves
    // on to 3. If only headers remain in that direction, it stops at the last one, and select()
    // then ignores it, so the selection stays.
    int row = current < 0 ? 0 : std::clamp(current + step, 0, last);
    // Rows that only hold a folder's header are passed over.
    while (!idAt(row) && row + step >= 0 && row + step <= last)
        row += step;
    select(row);
}

void SidebarController::remove(int row)
{
    const auto id = idAt(row);
    if (!id)
        return;
    // The copy for the undo has to be taken while the store still has the conversation.
    const std::optional<Conversation> deleted = m_chats->conversation(*id);
    m_chats->remove(*id);
    setUndo(deleted);
}

void SidebarController::removeSelected()
{
    remove(selectedRow());
}

void SidebarController::undoRemove()
{
    // Copied first, because setUndo() clears m_deleted. Clearing it before the restore also means
    // a second call finds nothing to bring back.
    const std::optional<Conversation> deleted = m_deleted;
    setUndo(std::nullopt);
    if (!deleted || !m_chats)
        return;
    m_chats->merge({*deleted});
    m_chats->setSelectedID(deleted->id);
}

void SidebarController::dismissUndo()
{
    setUndo(std::nullopt);
}

void SidebarController::setUndo(std::optional<Conversation> deleted)
{
    m_deleted = std::move(deleted);
    // Raised on clearing too, so a timer from any earlier call finds another number and does
    // nothing: if a first deletion gets 1 and a second gets 2, the first one's timer leaves the
    // second's undo alone.
    const quint64 generation = ++m_undoGeneration;
    const QString note = m_deleted ? tr("Deleted “%1”").arg(DisplayText::printable(m_deleted->title)) : QString();
    // Two deletions with the same title give the same note and no signal, yet the second still
    // starts its own period.
    if (note != m_undoNote) {
        m_undoNote = note;
        emit undoNoteChanged();
    }
    if (!m_deleted)
        return;
    // Each deletion gets its own period; a later one ends the earlier one's chance.
    m_timing.runLater(undoPeriod, [self = QPointer(this), generation] {
        // The QPointer covers a controller destroyed before the timer fires.
        if (self && self->m_undoGeneration == generation)
            self->setUndo(std::nullopt);
    });
}

void SidebarController::setListFocused(bool focused)
{
    if (focused == m_listFocused)
        return;
    m_listFocused = focused;
    emit listFocusedChanged();
}

void SidebarController::beginRenameSelected()
{
    beginRename(selectedRow());
}

void SidebarController::beginRename(int row)
{
    const auto id = idAt(row);
    if (!id)
        return;
    // The row may count the sidebar's list, so the entry is looked up in the store's model by ID.
    // The text is set before the target, so the title is in place when renamingChanged goes out.
    setRenameText(m_chats->model()->entries().at(m_chats->model()->indexOf(*id)).summary.title);
    setRenameTarget(id);
}

void SidebarController::commitRename()
{
    if (m_renameTarget && m_chats)
        m_chats->rename(*m_renameTarget, m_renameText);
    // Renaming ends even if there was no store to take the new title.
    setRenameTarget(std::nullopt);
}

void SidebarController::cancelRename()
{
    setRenameTarget(std::nullopt);
}

void SidebarController::setRenameText(const QString &text)
{
    if (text == m_renameText)
        return;
    m_renameText = text;
    emit renameTextChanged();
}

void SidebarController::setRenameTarget(std::optional<QUuid> target)
{
    if (target == m_renameTarget)
        return;
    m_renameTarget = target;
    emit renamingChanged();
}
