#pragma once

#include "model/conversationlistmodel.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"

#include <QAbstractListModel>
#include <QDate>
#include <QPointer>
#include <functional>

// The sidebar's rows in the order it shows them: pinned conversations, then each folder with its
// conversations (none while it is collapsed), then the rest in date groups (Today, Yesterday,
// Previous 7 Days, Previous 30 Days, Older). Within a group the store's order holds, newest
// first. Section headers are not rows: each row names its section (the view draws a header
// where the section changes), and a folder that is empty or collapsed keeps one placeholder
// row so its header still shows. Follows both stores with row inserts, removes and changes,
// never a reset for a small change. today() is injectable for tests.
class SidebarListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChats NOTIFY sourcesChanged)
    Q_PROPERTY(FolderStore *folders READ folders WRITE setFolders NOTIFY sourcesChanged)
    // Moves on whenever any row changes: section headers, which are not rows, bind to it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // the conversation's upper-case UUID; empty on a placeholder
        TitleRole,
        UpdatedTextRole,
        PinnedRole,
        FolderIDRole, // the conversation's folder, or the placeholder's
        SectionRole, // "pinned", "folder:<id>" or "date:<n>": where a header goes
        SectionTitleRole, // the header's text
        SectionKindRole, // "pinned", "folder" or "date"
        CollapsedRole, // for a folder's section
        PlaceholderRole, // the row only holds an empty or collapsed folder's header
    };
    Q_ENUM(Role)

    explicit SidebarListModel(QObject *parent = nullptr);

    void setSources(ConversationListModel *conversations, FolderStore *folders);
    void setToday(std::function<QDate()> today);
    ConversationStore *chats() const { return m_chats; }
    void setChats(ConversationStore *chats);
    FolderStore *folders() const { return m_folders; }
    void setFolders(FolderStore *folders);

    // Which folder a row's conversation belongs to, as upper-case UUID text; for drops and menus.
    Q_INVOKABLE QString idTextAt(int row) const;
    int revision() const { return m_revision; }
    // What a section's header shows: its title, its kind ("pinned", "folder", "date"), its
    // folder's id text (folders only) and whether that folder is collapsed.
    Q_INVOKABLE QString sectionTitle(const QString &section) const;
    Q_INVOKABLE QString sectionKind(const QString &section) const;
    Q_INVOKABLE QString sectionFolderID(const QString &section) const;
    Q_INVOKABLE bool sectionCollapsed(const QString &section) const;

signals:
    void sourcesChanged();
    void revisionChanged();

public:
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The conversation shown at a row; none for a placeholder or a bad row.
    std::optional<QUuid> idAt(int row) const;
    // The row showing that conversation; -1 when it is not shown (in a collapsed folder).
    int rowOf(const QUuid &id) const;

    // Date groups by how many days ago the last change was.
    static int dateGroup(const QDate &updated, const QDate &today);
    static QString dateGroupTitle(int group);

private:
    struct Row
    {
        int source = -1; // row in the conversation list; -1 on a placeholder
        QUuid id;
        QString section;
        QString sectionTitle;
        QString sectionKind;
        std::optional<QUuid> folderID;
        bool collapsed = false;

        bool sameKey(const Row &other) const { return id == other.id && section == other.section; }
    };
    QList<Row> layout() const;
    void refresh();

    QPointer<ConversationStore> m_chats;
    QPointer<ConversationListModel> m_conversations;
    QPointer<FolderStore> m_folders;
    std::function<QDate()> m_today;
    const Row *firstOf(const QString &section) const;

    QList<Row> m_rows;
    int m_revision = 0;
};
