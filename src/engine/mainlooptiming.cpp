/*
 * Fills both hooks; even a zero delay runs the job from the event loop, not inside runLater.
 */
#include "mainlooptiming.h"

#include <QTimer>

MainLoopTiming MainLoopTiming::system()
{
    return {
        [] { return Clock::now(); },
        [](std::chrono::milliseconds delay, Job job) { QTimer::singleShot(delay, std::move(job)); },
    };
}
