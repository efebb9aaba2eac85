#pragma once

#include "conversation.h"
#include "conversationfile.h"
#include "conversationlistmodel.h"
#include "storeaccess.h"

#include <QObject>
#include <QTimer>
#include <optional>

// Every conversation of the user, newest first, and the selected one. Views read the list
// through model(); every change goes through the operations here, which save the whole file
// before they return. Construction and selection changes never write the file. A failed save
// keeps the list in memory and is reported in saveProblem; the next change writes everything
// again.
// A read-only store (StoreAccess::readOnly) creates no folder, reports an unreadable file in
// loadProblem() instead of moving it aside, and never saves. Main thread only.
class ConversationStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ConversationListModel *model READ model CONSTANT)
    // Upper-case UUID text of the selected conversation; empty when none is selected.
    Q_PROPERTY(QString selectedID READ selectedIDText WRITE setSelectedIDText NOTIFY selectedIDChanged)
    // Why the history found at start could not be used and what became of it; empty when it loaded.
    Q_PROPERTY(QString loadProblem READ loadProblem CONSTANT)
    // Why the last save failed (the file keeps what an earlier save wrote); empty once a save
    // succeeded, and before the first one.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)

public:
    // Uses the default file (defaultFilePath()).
    explicit ConversationStore(QObject *parent = nullptr);
    // Uses the file at filePath; its folder is created when missing.
    explicit ConversationStore(const QString &filePath, QObject *parent = nullptr);
    // The same with the given access; a read-only store uses defaultFilePath(StoreAccess::readOnly).
    explicit ConversationStore(StoreAccess access, QObject *parent = nullptr);
    ConversationStore(const QString &filePath, StoreAccess access, QObject *parent = nullptr);

    // GenericDataLocation/Orvane/conversations.json, under the temp dir when there is no data dir.
    // Read-write creates the data dir; read-only creates nothing and takes a missing data dir
    // for one the window could not create either.
    static QString defaultFilePath(StoreAccess access = StoreAccess::readWrite);
    QString filePath() const { return m_file.path(); }
    // Where an unreadable file found at start was moved; empty when there was none.
    QString movedAsidePath() const { return m_file.movedAsidePath(); }
    // For the user, with the file's path (logged at start); for a read-only store, why it could
    // not use the file. Empty when the history loaded or there was none.
    QString loadProblem() const { return m_access == StoreAccess::readOnly ? m_loadProblem : m_file.loadProblem(); }
    QString saveProblem() const { return m_saveProblem; }

    ConversationListModel *model() const { return m_model; }
    const Conversations &conversations() const { return m_model->conversations(); }

    std::optional<QUuid> selectedID() const { return m_selectedID; }
    // Not checked against the list: the sidebar may write any id.
    void setSelectedID(std::optional<QUuid> id);
    QString selectedIDText() const;
    void setSelectedIDText(const QString &id);
    // The first conversation with the selected id; none when nothing matches.
    std::optional<Conversation> selected() const;

    // Adds an empty "New Chat" at the front and selects it.
    Conversation newChat(std::optional<QUuid> providerID);
    // newChat for QML: an empty providerID means none. Returns the new id as text.
    Q_INVOKABLE QString createChat(const QString &providerID);
    // Replaces the messages, stamps the time, derives the title of a "New Chat" and moves the
    // conversation to the front. Unknown ids change nothing.
    void updateMessages(const QUuid &id, const ChatMessages &messages);
    // Replaces the system prompt and parameters; unknown ids change nothing. Never reorders
    // and leaves updatedAt alone: no message changed.
    void setSettings(const QUuid &id, const ConversationSettings &settings);
    // Sets the trimmed title; a blank one or an unknown id changes nothing. Never reorders.
    Q_INVOKABLE void rename(const QUuid &id, const QString &title);
    // Deletes the conversation; when it was selected, the first one left is selected. Always saves.
    Q_INVOKABLE void remove(const QUuid &id);
    // Imports by id (the incoming record wins), re-sorts, selects the first when none is. Always saves.
    void merge(const Conversations &incoming);
    // Replaces the whole history (a restore), sorted newest first; the selection stays when it
    // still names a conversation, else the first is selected. Always saves.
    void replaceAll(Conversations conversations);

    // Whether encoding for the first save is still being done in idle steps after loading.
    bool isEncodingAhead() const { return m_encodeAhead.isActive(); }
    // Bytes written by the last successful save.
    qint64 lastSavedBytes() const { return m_file.lastSavedBytes(); }

signals:
    void selectedIDChanged();
    // Only when the problem changes, not on every failed save.
    void saveProblemChanged();
    // After any change of the list made by an operation.
    void conversationsChanged();

private:
    void encodeAhead();
    void persist();

    StoreAccess m_access;
    ConversationFile m_file;
    ConversationListModel *m_model;
    std::optional<QUuid> m_selectedID;
    QTimer m_encodeAhead;
    QString m_loadProblem;
    QString m_saveProblem;
};
