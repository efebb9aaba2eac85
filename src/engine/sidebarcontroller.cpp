#include "sidebarcontroller.h"

#include "model/conversationstore.h"

SidebarController::SidebarController(QObject *parent)
    : QObject(parent)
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

int SidebarController::selectedRow() const
{
    if (!m_chats || !m_chats->selectedID())
        return -1;
    return m_chats->model()->indexOf(*m_chats->selectedID());
}

std::optional<QUuid> SidebarController::idAt(int row) const
{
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
    if (!m_chats || m_chats->model()->rowCount() == 0)
        return;
    const int current = selectedRow();
    const int last = m_chats->model()->rowCount() - 1;
    const int row = current < 0 ? 0 : std::clamp(current + step, 0, last);
    select(row);
}

void SidebarController::remove(int row)
{
    if (const auto id = idAt(row))
        m_chats->remove(*id);
}

void SidebarController::beginRename(int row)
{
    const auto id = idAt(row);
    if (!id)
        return;
    setRenameText(m_chats->model()->entries().at(row).summary.title);
    setRenameTarget(id);
}

void SidebarController::commitRename()
{
    if (m_renameTarget && m_chats)
        m_chats->rename(*m_renameTarget, m_renameText);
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
