/*
 * Separates reasoning from answer with a state machine that only moves forward. push() appends to
 * m_held and loops until the text is used up or too short to decide on; what remains waits there
 * for the next piece. Pieces must therefore come in stream order, with finish() after the last
 * one.
 */
#include "thinktagsplitter.h"

namespace {

const QString openTag = QStringLiteral("<think>");
const QString closeTag = QStringLiteral("</think>");

qsizetype firstNonSpace(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The length of the longest end of `text` that could be the start of `tag`.
qsizetype heldForTag(const QString &text, const QString &tag)
{
    // A whole tag was already looked for, so at most one character less is tried, longest first.
    // "abc</th" against "</think>" gives 4.
    for (qsizetype length = std::min(text.size(), tag.size() - 1); length > 0; --length) {
        if (QStringView(text).right(length) == QStringView(tag).left(length))
            return length;
    }
    return 0;
}

} // namespace

ThinkTagSplitter::Pieces ThinkTagSplitter::push(const QString &content)
{
    m_held += content;
    Pieces out;
    for (;;) {
        switch (m_state) {
        case State::opening: {
            const QStringView rest = QStringView(m_held).mid(firstNonSpace(m_held));
            if (rest.startsWith(openTag)) {
                // rest points into m_held, so toString() copies it before the assignment.
                m_held = rest.mid(openTag.size()).toString();
                m_state = State::thinking;
                continue;
            }
            // m_held still has its leading white space, which joins the answer if no tag follows.
            if (QStringView(openTag).startsWith(rest))
                return out; // white space so far, or the tag's start
            m_state = State::answer;
            continue;
        }
        case State::thinking: {
            const qsizetype close = m_held.indexOf(closeTag);
            if (close >= 0) {
                out.reasoning += m_held.left(close);
                m_held.remove(0, close + closeTag.size());
                m_state = State::answerStart;
                continue;
            }
            const qsizetype kept = heldForTag(m_held, closeTag);
            out.reasoning += m_held.left(m_held.size() - kept);
            m_held.remove(0, m_held.size() - kept);
            return out;
        }
        case State::answerStart: {
            const qsizetype start = firstNonSpace(m_held);
            // The state stays, so white space spread over several pieces is dropped too.
            if (start == m_held.size()) {
                m_held.clear();
                return out;
            }
            m_held.remove(0, start);
            m_state = State::answer;
            continue;
        }
        case State::answer:
            out.text += m_held;
            m_held.clear();
            return out;
        }
    }
}

ThinkTagSplitter::Pieces ThinkTagSplitter::finish()
{
    Pieces out;
    // An unfinished "</th" was reasoning after all, and an unfinished "<thi" was answer.
    if (m_state == State::thinking)
        out.reasoning = m_held;
    else if (m_state == State::opening)
        out.text = m_held;
    m_held.clear();
    return out;
}
