#pragma once

#include <QByteArray>
#include <QList>

// Cuts a byte stream into lines as it arrives. LF, CRLF and a lone CR end a line (also when the
// CR and LF of one CRLF arrive in different pieces); terminators are not part of the lines.
class LineSplitter
{
public:
    // The lines that `bytes` completes, in order.
    QList<QByteArray> push(const QByteArray &bytes);
    // The unterminated rest once the stream has ended (empty when there is none).
    QByteArray takeRest();

private:
    QByteArray m_pending;
    bool m_skipLineFeed = false;
};
