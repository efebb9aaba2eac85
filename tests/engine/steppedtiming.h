#pragma once

#include "engine/mainlooptiming.h"

#include <QList>
#include <chrono>

// A clock that moves only when the test says so, and a queue of "run later" jobs that run when
// their time comes: the test steps time instead of sleeping.
class SteppedTiming
{
public:
    MainLoopTiming timing();

    MainLoopTiming::TimePoint now() const { return m_now; }
    // Moves the clock forward by `step`, running every job that falls due on the way, in time
    // order (jobs with the same due time in the order they were queued), each at its own time.
    void advance(std::chrono::milliseconds step);
    // Runs the jobs due now, including those they queue for now (a loop turn, repeated).
    void runDue() { advance(std::chrono::milliseconds(0)); }
    // Runs only the jobs that are due now and were queued before this call: one loop turn.
    void runOneTurn();
    qsizetype pendingJobs() const { return m_jobs.size(); }

private:
    struct Entry
    {
        MainLoopTiming::TimePoint due;
        quint64 order;
        MainLoopTiming::Job job;
    };

    void add(std::chrono::milliseconds delay, MainLoopTiming::Job job);
    qsizetype nextDueIndex(MainLoopTiming::TimePoint until, quint64 queuedBefore) const;

    MainLoopTiming::TimePoint m_now {std::chrono::hours(1)};
    QList<Entry> m_jobs;
    quint64 m_nextOrder = 0;
};
