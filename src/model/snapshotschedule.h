#pragma once

#include "historysnapshots.h"

#include <QObject>
#include <QTimer>

// Takes the daily snapshot of the history while the window program runs: at start when none was
// taken today, then whenever an hourly check finds the (UTC) day has changed. A failure is
// logged and tried again at the next check. Main thread only.
class SnapshotSchedule : public QObject
{
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 60 * 60 * 1000;

    explicit SnapshotSchedule(const QString &historyPath, HistorySnapshots::Clock clock = {},
                              QObject *parent = nullptr);

    void start();

private:
    void check();

    HistorySnapshots m_snapshots;
    QTimer m_timer;
};
