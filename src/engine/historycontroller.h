#pragma once

#include "export/filechooser.h"
#include "model/conversationstore.h"
#include "snapshotlistmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QThread;

Q_MOC_INCLUDE("export/filechooser.h")

// The settings window's history section: "Import Chats…" with its progress and Cancel, and the
// list of snapshots with their restore. The export is read on a worker thread (the store is not
// touched there); only when it was read whole and not cancelled is it applied on the main thread,
// in one merge after a snapshot, so a cancelled or failed import changes nothing. Set the store
// and the file chooser first. Main thread only.
class HistoryController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChats NOTIFY chatsChanged)
    Q_PROPERTY(FileChooser *fileChooser READ fileChooser WRITE setFileChooser NOTIFY fileChooserChanged)
    Q_PROPERTY(SnapshotListModel *snapshots READ snapshots CONSTANT)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // From 0 to 1 while the conversations are read; 0 while the file itself is parsed.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The outcome of the last import or restore; empty before the first.
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

public:
    explicit HistoryController(QObject *parent = nullptr);
    ~HistoryController() override;

    ConversationStore *chats() const { return m_chats; }
    void setChats(ConversationStore *chats);
    FileChooser *fileChooser() const { return m_fileChooser; }
    void setFileChooser(FileChooser *chooser);
    SnapshotListModel *snapshots() const { return m_snapshots; }
    bool importing() const { return m_job != nullptr; }
    double progress() const { return m_progress; }
    QString note() const { return m_note; }

    static FileChooser::Request importRequest();

    // Asks for the export and imports it; nothing while an import runs.
    Q_INVOKABLE void importChats();
    // The same without the dialog.
    void importFile(const QString &path);
    // Stops the running import; nothing of it is merged, however far it got.
    Q_INVOKABLE void cancelImport();
    // Restores the snapshot at this row of the list, after a snapshot of the current history.
    Q_INVOKABLE void restore(int row);
    Q_INVOKABLE void refreshSnapshots();

signals:
    void chatsChanged();
    void fileChooserChanged();
    void importingChanged();
    void progressChanged();
    void noteChanged();
    // After every import that started, whatever its outcome.
    void importEnded();

private:
    struct Job;

    void setProgress(double progress);
    void setNote(const QString &note);
    void finishImport(const std::shared_ptr<Job> &job);
    void stopWorkers();

    QPointer<ConversationStore> m_chats;
    QPointer<FileChooser> m_fileChooser;
    SnapshotListModel *m_snapshots;
    std::shared_ptr<Job> m_job;
    // Every worker still running, a cancelled one included: the destructor waits for them.
    QList<QPointer<QThread>> m_workers;
    double m_progress = 0;
    QString m_note;
};
