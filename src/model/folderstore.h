#pragma once

#include "folder.h"

#include <QAbstractListModel>
#include <QPointer>

class ConversationStore;
Q_MOC_INCLUDE("model/conversationstore.h")

// The user's folders, in the order they were made, kept in the preferences as "folders.v1"
// (compact JSON bytes of an array of folders). Every change is written at once. A stored value
// that is not a list of folders is reported in loadProblem and never overwritten: the store then
// shows no folders and changes nothing. Deleting a folder takes its conversations out of it
// (through the conversation store given to setChats), never deletes them. Main thread only.
class FolderStore : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChats NOTIFY chatsChanged)
    Q_PROPERTY(QString loadProblem READ loadProblem CONSTANT)
    Q_PROPERTY(int count READ rowCount NOTIFY foldersChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // upper-case UUID text
        NameRole, // as shown (DisplayText::printable)
        SystemPromptRole, // for new conversations started in it
        CollapsedRole, // its conversations hidden in the sidebar
    };
    Q_ENUM(Role)

    explicit FolderStore(QObject *parent = nullptr);

    void setChats(ConversationStore *chats);
    ConversationStore *chats() const { return m_chats; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Folders &folders() const { return m_folders; }
    std::optional<Folder> folder(const QUuid &id) const;
    QString loadProblem() const { return m_loadProblem; }

    // Adds a folder with the trimmed name (a blank one makes none); returns its id text or empty.
    Q_INVOKABLE QString create(const QString &name);
    // A blank name changes nothing.
    Q_INVOKABLE void rename(const QString &id, const QString &name);
    Q_INVOKABLE void setSystemPrompt(const QString &id, const QString &systemPrompt);
    Q_INVOKABLE void setCollapsed(const QString &id, bool collapsed);
    // Deletes the folder; its conversations stay, in no folder.
    Q_INVOKABLE void remove(const QString &id);
    // Row of the folder with that id text, or -1.
    Q_INVOKABLE int rowOf(const QString &id) const;
    // The folder's name and system prompt as stored; empty for an unknown id.
    Q_INVOKABLE QString nameOf(const QString &id) const;
    Q_INVOKABLE QString systemPromptOf(const QString &id) const;
    // Imports by id, the incoming folder winning; keeps the others.
    void merge(const Folders &incoming);

    static inline const QString foldersKey = QStringLiteral("folders.v1");
    // The folders stored in the preferences; none with *problem set when the value is not a list of them.
    static std::optional<Folders> read(QString *problem);

signals:
    void chatsChanged();
    void foldersChanged();

private:
    int rowOfID(const std::optional<QUuid> &id) const;
    void write();

    QPointer<ConversationStore> m_chats;
    Folders m_folders;
    QString m_loadProblem;
};
