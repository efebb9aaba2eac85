/*
 * Keeps jobs in a list and runs them when a test moves the clock. The functions handed out by
 * timing() capture this object, so it must outlive whoever holds them.
 */
#include "steppedtiming.h"

#include <limits>

MainLoopTiming SteppedTiming::timing()
{
    return {
        [this] { return m_now; },
        [this](std::chrono::milliseconds delay, MainLoopTiming::Job job) { add(delay, std::move(job)); },
    };
}

void SteppedTiming::add(std::chrono::milliseconds delay, MainLoopTiming::Job job)
{
    m_jobs.append({m_now + delay, m_nextOrder++, std::move(job)});
}

qsizetype SteppedTiming::nextDueIndex(MainLoopTiming::TimePoint until, quint64 queuedBefore) const
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        const Entry &e = m_jobs[i];
        if (e.due > until || e.order >= queuedBefore)
            continue;
        if (best < 0 || e.due < m_jobs[best].due || (e.due == m_jobs[best].due && e.order < m_jobs[best].order))
            best = i;
    }
    return best;
}

void SteppedTiming::advance(std::chrono::milliseconds step)
{
    const auto until = m_now + step;
    // The index is looked up again on each pass, and the entry leaves the list before its job
    // runs, because the job may queue more; one that falls due within the step still runs in it.
    for (qsizetype i; (i = nextDueIndex(until, std::numeric_limits<quint64>::max())) >= 0;) {
        Entry entry = m_jobs.takeAt(i);
        m_now = entry.due;
        entry.job();
    }
    m_now = until;
}

void SteppedTiming::runOneTurn()
{
    const quint64 queuedBefore = m_nextOrder;
    for (qsizetype i; (i = nextDueIndex(m_now, queuedBefore)) >= 0;)
        m_jobs.takeAt(i).job();
}
