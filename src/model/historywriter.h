#pragma once

#include "historyfile.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The store's storage thread: loads, saves and refreshes the conversations file in the order
// they were asked for, one at a time, off the caller's thread. A save replaces a save or refresh
// still waiting, since the store's newest list carries everything an older one would (its
// pending entries stay pending until a save acknowledges them). Outcomes are collected for the
// store, which is told through ready() (called on the writer's thread) and takes them with
// takeOutcomes(). Destruction finishes every job asked for, so quitting never loses a save.
class HistoryWriter
{
public:
    enum class Kind { load, save, refresh };

    struct Job
    {
        Kind kind = Kind::save;
        quint64 generation = 0;
        HistoryEntries entries;
        QSet<QUuid> deleted;
        bool firstScreen = false; // a load also reports the file's first conversations early
    };

    struct Outcome
    {
        Kind kind = Kind::save;
        quint64 generation = 0;
        HistoryFile::Saved saved; // for a load or refresh: its entries, written false
        QString loadProblem;
        QString movedAsidePath;
        qint64 nanoseconds = 0;
        bool partial = false; // a load's first screen; the whole list follows
    };

    HistoryWriter(const QString &path, std::function<void()> ready);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    void submit(Job job);
    // Returns once every job submitted so far has ended.
    void waitUntilIdle();
    std::deque<Outcome> takeOutcomes();

private:
    void run(std::stop_token stop);
    Outcome perform(Job &job);
    void report(Outcome outcome);

    HistoryFile m_file;
    std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::deque<Outcome> m_outcomes;
    bool m_busy = false;
    std::jthread m_thread;
};
