#pragma once

#include "replylimits.h"

#include <QByteArray>
#include <QList>

// Cuts a byte stream into lines as it arrives. LF, CRLF and a lone CR end a line (also when the
// CR and LF of one CRLF arrive in different pieces); terminators are not part of the lines.
//
// A line longer than maxLineBytes is never held: once one is seen (ended or not), it and
// everything after it are dropped and hasOverflowed() tells the reader to give up.
class LineSplitter
{
public:
    explicit LineSplitter(qsizetype maxLineBytes = ReplyLimits::maxLineBytes);

    // The lines that `bytes` completes, in order; after an overflow, none.
    QList<QByteArray> push(const QByteArray &bytes);
    // The unterminated rest once the stream has ended (empty when there is none).
    QByteArray takeRest();
    bool hasOverflowed() const { return m_overflowed; }

private:
    // False (and the splitter overflowed) when the pending line would grow past the limit.
    bool appendPending(const char *data, qsizetype size);

    qsizetype m_maxLineBytes;
    QByteArray m_pending;
    bool m_skipLineFeed = false;
    bool m_overflowed = false;
};
