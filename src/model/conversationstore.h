#pragma once

#include "conversation.h"
#include "conversationlistmodel.h"
#include "conversationsummary.h"
#include "storeaccess.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class HistoryFile;
class HistoryWriter;
class QFileSystemWatcher;

// Every conversation of the user, newest first, and the selected one. Views read the list
// through model(), which holds summaries; a conversation's messages are decoded from the file
// when asked for (conversation(), selected(), conversations()), so memory follows what is open
// and listed, not the size of the history. Every change goes through the operations here: the
// changed conversation is encoded at once and the file is saved by a writer thread soon after,
// in order and coalesced, copying the unchanged conversations from the last file. Saving off
// the caller's thread is a deliberate change for responsiveness: an operation returns before
// the file is written; flush() waits for it (tests, and the end of a command), and destruction
// waits too. Construction and selection changes never write the file. A failed save keeps the
// list in memory and is reported in saveProblem; the next change writes everything again.
// Another program may write the same file (a second window, the terminal companion): each save
// merges by id with what it wrote in the meantime, and a file watcher brings its changes into
// the list without one.
// Loading::whole reads the file before the constructor returns; Loading::inBackground returns at
// once with an empty list that fills when the writer has read the file (a first screen of titles
// from the file's first bytes, then the rest); Loading::onRequest (the window program, which asks
// once its window has drawn its first frame) the same from startLoading() on. Changes made
// before the file is read are kept and merged into what it holds.
// A read-only store (StoreAccess::readOnly) creates no folder, reports an unreadable file in
// loadProblem() instead of moving it aside, and never saves. Main thread only.
class ConversationStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ConversationListModel *model READ model CONSTANT)
    // Upper-case UUID text of the selected conversation; empty when none is selected.
    Q_PROPERTY(QString selectedID READ selectedIDText WRITE setSelectedIDText NOTIFY selectedIDChanged)
    // Why the history found at start could not be used and what became of it; empty when it loaded.
    Q_PROPERTY(QString loadProblem READ loadProblem NOTIFY loaded)
    // Why the last save failed (the file keeps what an earlier save wrote); empty once a save
    // succeeded, and before the first one.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    // False until the file has been read (only ever false with Loading::inBackground).
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY loaded)

public:
    enum class Loading {
        whole, // read before the constructor returns
        inBackground, // read by the writer thread, starting at once
        onRequest, // read by the writer thread once startLoading() is called
    };

    // Uses the default file (defaultFilePath()).
    explicit ConversationStore(QObject *parent = nullptr);
    // Uses the file at filePath; its folder is created when missing.
    explicit ConversationStore(const QString &filePath, QObject *parent = nullptr);
    // The same with the given access; a read-only store uses defaultFilePath(StoreAccess::readOnly).
    explicit ConversationStore(StoreAccess access, QObject *parent = nullptr);
    ConversationStore(const QString &filePath, StoreAccess access, QObject *parent = nullptr);
    ConversationStore(const QString &filePath, StoreAccess access, Loading loading, QObject *parent = nullptr);
    ~ConversationStore() override;

    // GenericDataLocation/Orvane/conversations.json, under the temp dir when there is no data dir.
    // Read-write creates the data dir; read-only creates nothing and takes a missing data dir
    // for one the window could not create either.
    static QString defaultFilePath(StoreAccess access = StoreAccess::readWrite);
    QString filePath() const { return m_path; }
    // Where an unreadable file found at start was moved; empty when there was none.
    QString movedAsidePath() const { return m_movedAsidePath; }
    // For the user, with the file's path (logged at start); for a read-only store, why it could
    // not use the file. Empty when the history loaded or there was none.
    QString loadProblem() const { return m_loadProblem; }
    QString saveProblem() const { return m_saveProblem; }
    bool isLoaded() const { return m_loaded; }

    ConversationListModel *model() const { return m_model; }
    // The list as summaries, in order.
    ConversationSummaries summaries() const;
    // Every conversation decoded, in order: for exports and backups, which need all of them.
    Conversations conversations() const;
    // The first conversation with this id, decoded; none when there is none or its stored bytes
    // are no longer readable.
    std::optional<Conversation> conversation(const QUuid &id) const;

    std::optional<QUuid> selectedID() const { return m_selectedID; }
    // Not checked against the list: the sidebar may write any id.
    void setSelectedID(std::optional<QUuid> id);
    QString selectedIDText() const;
    void setSelectedIDText(const QString &id);
    // The first conversation with the selected id; none when nothing matches.
    std::optional<Conversation> selected() const;

    // Adds an empty "New Chat" at the front and selects it.
    Conversation newChat(std::optional<QUuid> providerID);
    // The same, filed in a folder and starting with that folder's system prompt.
    Conversation newChat(std::optional<QUuid> providerID, const QUuid &folderID, const QString &systemPrompt);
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
    // Pins or unpins; never reorders and leaves updatedAt alone. Unknown ids change nothing.
    void setPinned(const QUuid &id, bool pinned);
    Q_INVOKABLE void setPinnedText(const QString &id, bool pinned);
    // Files the conversation in a folder (none: in no folder); never reorders, leaves updatedAt.
    void setFolder(const QUuid &id, std::optional<QUuid> folderID);
    // setFolder for QML: an empty folderID means none.
    Q_INVOKABLE void setFolderText(const QString &id, const QString &folderID);
    // Takes every conversation out of that folder, as deleting the folder does.
    void clearFolder(const QUuid &folderID);
    // Deletes the conversation; when it was selected, the first one left is selected. Always saves.
    Q_INVOKABLE void remove(const QUuid &id);
    // Imports by id (the incoming record wins), re-sorts, selects the first when none is. Always saves.
    void merge(const Conversations &incoming);
    // Replaces the whole history (a restore), sorted newest first; the selection stays when it
    // still names a conversation, else the first is selected. Always saves.
    void replaceAll(Conversations conversations);

    // Starts reading the file for Loading::onRequest; does nothing after the first call or for
    // the other kinds of loading.
    void startLoading();

    // Waits until every change made so far is on disk (or its save failed) and what the writer
    // found (another program's changes, a save problem) is in the store.
    void flush();

    // What the last save cost; for the benchmarks.
    struct SaveCost
    {
        qint64 bytesCopied = 0;
        qint64 bytesEncoded = 0;
        qint64 writerNanoseconds = 0;
        qint64 fileSize = 0;
    };
    SaveCost lastSaveCost() const { return m_lastSaveCost; }
    // Bytes written by the last successful save.
    qint64 lastSavedBytes() const { return m_lastSaveCost.fileSize; }

signals:
    void selectedIDChanged();
    // Only when the problem changes, not on every failed save.
    void saveProblemChanged();
    // After any change of the list made by an operation, a load or another program.
    void conversationsChanged();
    // Once, when the file has been read (at once with Loading::whole, inside the constructor).
    void loaded();
    // Another program changed the selected conversation; selected() has its new form.
    void selectedChangedElsewhere();

private:
    HistoryEntry entryFor(const Conversation &conversation);
    void remember(const Conversation &conversation) const;
    void changed();
    // Applies change to a decoded copy and stores it in place when it says it changed something.
    void edit(const QUuid &id, const std::function<bool(Conversation &)> &change);
    void scheduleSave();
    void submitSave();
    void takeOutcomes();
    bool hasPendingChanges() const;
    void applyFirstScreen(HistoryEntries entries);
    void applyLoad(HistoryEntries entries);
    void applySaved(quint64 generation, bool written, const HistoryEntries &entries, bool merged);
    void showEntries(HistoryEntries entries);
    void setSaveProblem(const QString &problem);
    void watch();

    QString m_path;
    StoreAccess m_access;
    ConversationListModel *m_model;
    std::unique_ptr<HistoryWriter> m_writer;
    QFileSystemWatcher *m_watcher = nullptr;
    std::optional<QUuid> m_selectedID;
    QString m_loadProblem;
    QString m_movedAsidePath;
    QString m_saveProblem;
    bool m_loaded = false;
    bool m_loadRequested = false;
    // The selection a first screen made, which the whole list may replace.
    std::optional<QUuid> m_provisionalSelection;
    bool m_saveScheduled = false;
    bool m_refreshScheduled = false;
    // The generation the next save carries; entries changed now are stamped with it.
    quint64 m_nextGeneration = 1;
    // Deleted since the last acknowledged save, with the generation that first carries it.
    QHash<QUuid, quint64> m_deleted;
    // The few conversations decoded last (the open one among them), so reading one again is free.
    mutable QList<Conversation> m_decoded;
    SaveCost m_lastSaveCost;
};
