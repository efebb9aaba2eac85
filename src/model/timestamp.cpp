/*
 * Converts between clock time and seconds since the reference, subtracting the offset as an
 * integer before dividing.
 */
#include "timestamp.h"

#include <chrono>
#include <cmath>

Timestamp Timestamp::now()
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return {double(micros - referenceUnixSeconds * 1000000) / 1e6};
}

Timestamp Timestamp::fromDateTime(const QDateTime &dateTime)
{
    return {double(dateTime.toMSecsSinceEpoch() - referenceUnixSeconds * 1000) / 1000.0};
}

QDateTime Timestamp::toDateTime() const
{
    // floor rounds towards the past on both sides of the reference: -0.0005 s gives -1 ms, not 0.
    const auto msecs = qint64(std::floor(secondsSinceReference * 1000.0)) + referenceUnixSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}
