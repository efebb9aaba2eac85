/*
 * Splits arriving bytes into lines, carrying an unfinished line in m_pending and a CR at the end
 * of a piece in m_skipLineFeed.
 */
#include "linesplitter.h"

LineSplitter::LineSplitter(qsizetype maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{ }

QList<QByteArray> LineSplitter::push(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    if (m_overflowed)
        return lines;
    qsizetype start = 0;
    // That CR has already ended its line, so an LF here is its other half: "a\r" then "\nb" gives
    // "a" and leaves "b" pending, with no empty line between. An empty piece leaves the flag set.
    if (m_skipLineFeed && !bytes.isEmpty()) {
        m_skipLineFeed = false;
        if (bytes.front() == '\n')
            start = 1;
    }
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        // On overflow the lines completed earlier in this piece are still returned.
        if (!appendPending(bytes.constData() + start, i - start))
            return lines;
        lines.append(std::exchange(m_pending, {}));
        if (c == '\r') {
            if (i + 1 < bytes.size())
                i += bytes.at(i + 1) == '\n' ? 1 : 0;
            else
                m_skipLineFeed = true;
        }
        start = i + 1;
    }
    appendPending(bytes.constData() + start, bytes.size() - start);
    return lines;
}

QByteArray LineSplitter::takeRest()
{
    m_skipLineFeed = false;
    return std::exchange(m_pending, {});
}

bool LineSplitter::appendPending(const char *data, qsizetype size)
{
    // Tested before appending, so a line of exactly m_maxLineBytes passes.
    if (m_pending.size() + size > m_maxLineBytes) {
        m_overflowed = true;
        m_pending = QByteArray();
        return false;
    }
    m_pending.append(data, size);
    return true;
}
