#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

// A compiled ICU regular expression searched over UTF-16 text without copying it.
// Used where ICU's meaning matters: its \s is exactly Unicode White_Space (PCRE's also takes
// U+180E) and its \b skips combining marks and format characters. Offsets are UTF-16 units.
// A pattern that fails to compile is invalid and matches nothing. Not thread-safe: the matcher
// is reused between calls.
class IcuRegex
{
public:
    struct Match
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    explicit IcuRegex(const QString &pattern);
    ~IcuRegex();
    IcuRegex(const IcuRegex &) = delete;
    IcuRegex &operator=(const IcuRegex &) = delete;

    // A compiled pattern kept for the life of the process: for the few fixed patterns in use.
    static const IcuRegex &cached(const QString &pattern);

    bool isValid() const;
    // Length of the match anchored at the start of text, or -1 when there is none.
    qsizetype prefixLength(QStringView text) const;
    // All non-overlapping matches, left to right, searching from offset from (earlier text still
    // counts for \b).
    QList<Match> matches(QStringView text, qsizetype from = 0) const;

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
