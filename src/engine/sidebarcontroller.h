#pragma once

#include "engine/mainlooptiming.h"
#include "model/conversation.h"
#include "model/conversationstore.h"
#include "sidebarlistmodel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <optional>

// The conversation sidebar of one main window: which row is selected, keyboard moves, delete,
// and the rename prompt. Rows are the store's list model rows; each call maps its row to the
// conversation's id at once, so a later reorder cannot redirect it. The rename prompt keeps the
// id it was opened for, whatever the selection does meanwhile. A deletion happens at once and
// is announced by a note (undoNote) whose Undo puts the conversation back as it was, for
// undoPeriod or until the next deletion. Main thread only.
class SidebarController : public QObject
{
    Q_OBJECT
    // Row of the selected conversation in the store's list model; -1 when none.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(SidebarListModel *rows READ rows WRITE setRows NOTIFY selectedRowChanged)
    // True while the rename prompt shows.
    Q_PROPERTY(bool renaming READ renaming NOTIFY renamingChanged)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY renameTextChanged)
    // "Deleted “<title>”" while the last deletion can be undone; empty otherwise.
    Q_PROPERTY(QString undoNote READ undoNote NOTIFY undoNoteChanged)
    // The list has the keyboard focus: a selection made there keeps it (see ContentController).
    Q_PROPERTY(bool listFocused READ listFocused WRITE setListFocused NOTIFY listFocusedChanged)

public:
    static constexpr std::chrono::milliseconds undoPeriod {8000};

    explicit SidebarController(QObject *parent = nullptr);
    explicit SidebarController(MainLoopTiming timing, QObject *parent = nullptr);

    void setChats(ConversationStore *chats);
    // The rows as the sidebar shows them (pinned, folders, date groups); until set, rows are the
    // store's list rows.
    SidebarListModel *rows() const { return m_rows; }
    void setRows(SidebarListModel *rows);

    int selectedRow() const;
    bool renaming() const { return m_renameTarget.has_value(); }
    std::optional<QUuid> renameTarget() const { return m_renameTarget; }
    QString renameText() const { return m_renameText; }
    void setRenameText(const QString &text);
    QString undoNote() const { return m_undoNote; }
    bool listFocused() const { return m_listFocused; }
    void setListFocused(bool focused);

    Q_INVOKABLE void select(int row);
    // Moves the selection one row up (-1) or down (1), staying inside the list.
    Q_INVOKABLE void selectAdjacent(int step);
    // Deletes at once (the store picks the next selection) and offers to undo it.
    Q_INVOKABLE void remove(int row);
    // remove() on the selected row.
    Q_INVOKABLE void removeSelected();
    // Puts the last deleted conversation back and selects it.
    Q_INVOKABLE void undoRemove();
    Q_INVOKABLE void dismissUndo();
    // F2 on the list: the prompt for the selected row.
    Q_INVOKABLE void beginRenameSelected();
    // Opens the prompt for that row's conversation with its current title.
    Q_INVOKABLE void beginRename(int row);
    // Renames the target with the text as typed (the store trims it and ignores a blank one).
    Q_INVOKABLE void commitRename();
    Q_INVOKABLE void cancelRename();

signals:
    void selectedRowChanged();
    void renamingChanged();
    void renameTextChanged();
    void undoNoteChanged();
    void listFocusedChanged();

private:
    std::optional<QUuid> idAt(int row) const;
    int rowCount() const;
    void setRenameTarget(std::optional<QUuid> target);
    void setUndo(std::optional<Conversation> deleted);

    MainLoopTiming m_timing;
    QPointer<ConversationStore> m_chats;
    QPointer<SidebarListModel> m_rows;
    std::optional<Conversation> m_deleted;
    QString m_undoNote;
    quint64 m_undoGeneration = 0;
    bool m_listFocused = false;
    std::optional<QUuid> m_renameTarget;
    QString m_renameText;
};
