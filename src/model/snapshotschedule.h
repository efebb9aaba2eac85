#pragma once

#include "historysnapshots.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <thread>

// Takes the daily snapshot of the history while the window program runs: at start when none was
// taken today, then whenever an hourly check finds the (UTC) day has changed. A failure is
// logged and tried again at the next check. The copy is made on a thread of its own, since a
// large history takes a while to copy; destruction waits for it. Main thread only.
class SnapshotSchedule : public QObject
{
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 60 * 60 * 1000;

    explicit SnapshotSchedule(const QString &historyPath, HistorySnapshots::Clock clock = {},
                              QObject *parent = nullptr);
    ~SnapshotSchedule() override;

    void start();

private:
    void check();

    HistorySnapshots m_snapshots;
    QTimer m_timer;
    bool m_started = false;
    std::atomic<bool> m_taking = false;
    std::thread m_taker;
};
