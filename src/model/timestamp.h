#pragma once

#include <QDateTime>
#include <compare>

// A moment as seconds since 2001-01-01T00:00:00Z, the form the stored files use.
// Kept as the double itself (not a QDateTime, which holds only milliseconds) so that a value
// read from a file and written again is unchanged to the last digit.
struct Timestamp
{
    double secondsSinceReference = 0;

    static constexpr qint64 referenceUnixSeconds = 978307200;

    static Timestamp now();
    static Timestamp fromDateTime(const QDateTime &dateTime);
    QDateTime toDateTime() const;

    auto operator<=>(const Timestamp &) const = default;
};
