/*
 * Runs load, save and refresh jobs one after another on a thread of its own. submit() queues jobs
 * and folds those that would repeat work; run() takes one out, performs it and stores an outcome.
 * The ready callback then runs on the writer thread, and outcomes wait until takeOutcomes()
 * fetches them. The mutex guards the queue, the outcomes and the busy flag, and is not held during
 * file work or callbacks.
 */
#include "historywriter.h"

#include <QElapsedTimer>

#include <sys/resource.h>
#include <unistd.h>

HistoryWriter::HistoryWriter(const QString &path, std::function<void()> ready)
    : m_file(path)
    , m_ready(std::move(ready))
    , m_thread([this](std::stop_token stop) { run(stop); })
{ }

HistoryWriter::~HistoryWriter()
{
    m_thread.request_stop();
    m_thread.join();
}

void HistoryWriter::submit(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only the last waiting job is compared, and a load is never replaced or dropped. A save
        // takes the place of a waiting save, whose deleted ids go with it, so each save must name
        // all deletions not yet acknowledged.
        if (job.kind != Kind::load && !m_jobs.empty() && m_jobs.back().kind != Kind::load
            && (job.kind == Kind::save || m_jobs.back().kind == Kind::refresh)) {
            m_jobs.back() = std::move(job);
        } else if (job.kind == Kind::refresh && !m_jobs.empty() && m_jobs.back().kind == Kind::save) {
            // The save waiting checks the file anyway.
        } else {
            m_jobs.push_back(std::move(job));
        }
    }
    m_wake.notify_one();
}

void HistoryWriter::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // A running job has already left the queue, so an empty queue alone is not enough.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

std::deque<HistoryWriter::Outcome> HistoryWriter::takeOutcomes()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

void HistoryWriter::run(std::stop_token stop)
{
    // Below the window's own threads: on two cores a large copy must not slow the window down.
    ::setpriority(PRIO_PROCESS, pid_t(::gettid()), 5);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // A stop request still lets the queue drain: quitting waits for the saves.
            m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); });
            // The queue can be empty here only after a stop request.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        Outcome outcome = perform(job);
        // Frees the job's lists before the writer reports itself idle.
        job = {};
        {
            const std::lock_guard lock(m_mutex);
            m_outcomes.push_back(std::move(outcome));
            m_busy = false;
        }
        m_idle.notify_all();
        if (m_ready)
            m_ready();
    }
}

void HistoryWriter::report(Outcome outcome)
{
    {
        const std::lock_guard lock(m_mutex);
        m_outcomes.push_back(std::move(outcome));
    }
    if (m_ready)
        m_ready();
}

HistoryWriter::Outcome HistoryWriter::perform(Job &job)
{
    QElapsedTimer timer;
    timer.start();
    Outcome outcome;
    outcome.kind = job.kind;
    outcome.generation = job.generation;
    switch (job.kind) {
    case Kind::load:
        if (job.firstScreen) {
            // The partial outcome is queued while m_busy is still set, so it comes before the full
            // one and waitUntilIdle() keeps waiting.
            outcome.saved.entries = m_file.load([this](HistoryEntries screen) {
                Outcome early;
                early.kind = Kind::load;
                early.partial = true;
                early.saved.entries = std::move(screen);
                report(std::move(early));
            });
        } else {
            outcome.saved.entries = m_file.load();
        }
        outcome.loadProblem = m_file.loadProblem();
        outcome.movedAsidePath = m_file.movedAsidePath();
        break;
    case Kind::save:
        outcome.saved = m_file.save(job.entries, job.deleted);
        break;
    case Kind::refresh:
        if (auto entries = m_file.refresh()) {
            outcome.saved.entries = std::move(entries);
            outcome.saved.merged = true;
        }
        break;
    }
    outcome.nanoseconds = timer.nsecsElapsed();
    return outcome;
}
