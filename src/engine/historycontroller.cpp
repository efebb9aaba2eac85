/*
 * Reads a chat export on a worker thread, merges the result on the main thread, and restores
 * earlier snapshots. importFile starts a worker that fills the Job it shares with the controller;
 * progress and the end come back as queued calls, and finishImport applies what was read. m_job
 * marks the import that counts: a queued call holding another job is ignored, so a cancelled
 * import loses its effect at once while its thread winds down. Importing and restoring both need
 * the store and are refused while m_job is set.
 */
#include "historycontroller.h"

#include "importing/historyimport.h"

#include <QThread>

#include <atomic>

// Shared by the controller and the worker's closures, so it outlives a cancel that drops m_job.
// Only the flag is used by both threads at the same time.
struct HistoryController::Job
{
    std::atomic<bool> cancelled = false;
    ImportReading reading; // written by the worker before it ends, read after
};

HistoryController::HistoryController(QObject *parent)
    : QObject(parent)
    , m_snapshots(new SnapshotListModel(this))
{ }

HistoryController::~HistoryController()
{
    stopWorkers();
}

void HistoryController::setChats(ConversationStore *chats)
{
    if (chats == m_chats)
        return;
    m_chats = chats;
    refreshSnapshots();
    emit chatsChanged();
}

void HistoryController::setFileChooser(FileChooser *chooser)
{
    if (chooser == m_fileChooser)
        return;
    m_fileChooser = chooser;
    emit fileChooserChanged();
}

FileChooser::Request HistoryController::importRequest()
{
    // The open dialog's filter shows both kinds of file the exports come as.
    return {tr("Import Chats"),
            tr("The conversations.json of a ChatGPT or Claude export, or the export's zip."),
            QString(),
            {tr("ChatGPT or Claude export"), QStringLiteral("json *.zip")}};
}

void HistoryController::importChats()
{
    if (!m_fileChooser || !m_chats || m_job)
        return;
    // Should the answer come after this object is gone, the guarded pointer is null. importFile
    // repeats the checks because the store or m_job may have changed while the dialog was open.
    m_fileChooser->chooseOpenFile(importRequest(), [self = QPointer(this)](const std::optional<QString> &path) {
        if (self && path && !path->isEmpty())
            self->importFile(*path);
    });
}

void HistoryController::importFile(const QString &path)
{
    if (!m_chats || m_job)
        return;
    auto job = std::make_shared<Job>();
    m_job = job;
    setProgress(0);
    emit importingChanged();
    // The worker posts to this object only while it exists: the destructor waits for it.
    QThread *worker = QThread::create([this, job, path] {
        int shownPercent = -1;
        job->reading = HistoryImport::read(path, [&](qsizetype done, qsizetype total) {
            // Rounded down: 37 of 250 gives 14. A value is posted only when it differs from the
            // last one, so many small steps do not flood the event loop.
            const int percent = total > 0 ? int(done * 100 / total) : 0;
            if (percent != shownPercent) {
                shownPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, job, percent] {
                        if (job == m_job)
                            setProgress(percent / 100.0);
                    },
                    Qt::QueuedConnection);
            }
            return !job->cancelled.load();
        });
        QMetaObject::invokeMethod(
            this, [this, job] { finishImport(job); }, Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Finished threads delete themselves and leave null pointers here; a cancelled one may still
    // be running beside the new one.
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    worker->start();
}

void HistoryController::cancelImport()
{
    if (!m_job)
        return;
    m_job->cancelled = true;
    // Ends the import now: whatever the worker still brings back is thrown away.
    m_job.reset();
    setNote(tr("Import cancelled; nothing was changed."));
    emit importingChanged();
    emit importEnded();
}

void HistoryController::finishImport(const std::shared_ptr<Job> &job)
{
    // Queued before a cancel, this call can still arrive after it; cancelImport has then already
    // announced the end.
    if (job != m_job || job->cancelled)
        return;
    // Cleared before the signals, so importing() is false for their listeners; the closure's own
    // reference keeps the reading alive.
    m_job.reset();
    const ImportReading &reading = job->reading;
    if (!reading.history) {
        setNote(tr("Import failed: %1").arg(reading.problem));
    } else if (!m_chats) {
        setNote(tr("Import failed: the conversation store is gone."));
    } else {
        setProgress(1);
        HistorySnapshots snapshots(m_chats->filePath());
        if (const auto problem = HistoryImport::apply(*reading.history, *m_chats, snapshots))
            setNote(tr("Import failed: %1").arg(*problem));
        else
            setNote(reading.history->summary());
    }
    refreshSnapshots();
    emit importingChanged();
    emit importEnded();
}

void HistoryController::restore(int row)
{
    const QString name = m_snapshots->nameAt(row);
    if (!m_chats || name.isEmpty() || m_job)
        return;
    HistorySnapshots snapshots(m_chats->filePath());
    // Looked up before restoring, because the note needs the snapshot's time.
    const auto entry = snapshots.find(name);
    if (const auto problem = snapshots.restore(name, *m_chats))
        setNote(tr("Restore failed: %1").arg(*problem));
    else
        setNote(tr("Restored the snapshot of %1.")
                    .arg(entry->takenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    refreshSnapshots();
}

void HistoryController::refreshSnapshots()
{
    if (m_chats)
        m_snapshots->refresh(HistorySnapshots(m_chats->filePath()));
}

void HistoryController::setProgress(double progress)
{
    // qFuzzyCompare does not work against 0, so both sides are moved up by 1.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    emit progressChanged();
}

void HistoryController::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}

void HistoryController::stopWorkers()
{
    // Jobs cancelled earlier have their flag set already; the current one needs it before the
    // wait, or its worker would not be told to stop.
    if (m_job)
        m_job->cancelled = true;
    // What they post to this object afterwards is dropped with it.
    for (const QPointer<QThread> &worker : std::as_const(m_workers)) {
        if (worker)
            worker->wait();
    }
}
