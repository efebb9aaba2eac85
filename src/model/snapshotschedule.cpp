#include "snapshotschedule.h"

#include "modellogging.h"

SnapshotSchedule::SnapshotSchedule(const QString &historyPath, HistorySnapshots::Clock clock, QObject *parent)
    : QObject(parent)
    , m_snapshots(historyPath, std::move(clock))
{
    m_timer.setInterval(checkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SnapshotSchedule::check);
}

void SnapshotSchedule::start()
{
    check();
    m_timer.start();
}

void SnapshotSchedule::check()
{
    if (const auto problem = m_snapshots.takeDailyIfDue())
        qCWarning(lcStores) << "Could not keep the daily snapshot of the history in" << m_snapshots.folder() << ":"
                            << *problem;
}
