#pragma once

#include <chrono>
#include <functional>

// The clock and the "run on the main loop later" hook of the engine's classes. Production code
// uses system(); tests hand in a clock they step and a queue they drain, so time-based rules run
// without sleeping. Jobs run on the main thread; a job that must not outlive its owner checks a
// guard itself (the hook offers no cancellation).
struct MainLoopTiming
{
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Job = std::function<void()>;

    std::function<TimePoint()> now;
    std::function<void(std::chrono::milliseconds delay, Job job)> runLater;

    // The steady clock and a single-shot timer on the current thread's event loop.
    static MainLoopTiming system();
};
