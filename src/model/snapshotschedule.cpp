/*
 * Checks whether a daily snapshot is due, once at start() and then at each timer tick, on a worker
 * thread. m_taking makes a tick do nothing while the last worker still runs.
 */
#include "snapshotschedule.h"

#include "modellogging.h"

SnapshotSchedule::SnapshotSchedule(const QString &historyPath, HistorySnapshots::Clock clock, QObject *parent)
    : QObject(parent)
    , m_snapshots(historyPath, std::move(clock))
{
    m_timer.setInterval(checkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SnapshotSchedule::check);
}

SnapshotSchedule::~SnapshotSchedule()
{
    if (m_taker.joinable())
        m_taker.join();
}

void SnapshotSchedule::start()
{
    if (m_started)
        return;
    m_started = true;
    check();
    m_timer.start();
}

void SnapshotSchedule::check()
{
    if (m_taking)
        return;
    // A finished thread stays joinable, and assigning over a joinable std::thread would terminate
    // the program.
    if (m_taker.joinable())
        m_taker.join();
    m_taking = true;
    m_taker = std::thread([this] {
        if (const auto problem = m_snapshots.takeDailyIfDue())
            qCWarning(lcStores) << "Could not keep the daily snapshot of the history in" << m_snapshots.folder() << ":"
                                << *problem;
        m_taking = false;
    });
}
