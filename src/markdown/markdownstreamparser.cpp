#include "markdownstreamparser.h"

#include <algorithm>
#include <cstring>

namespace {
// memcmp in chunks first: a reply growing by a delta shares its whole previous text, and this
// is the one step whose cost follows the length of the reply.
qsizetype commonPrefix(const QString &a, const QString &b)
{
    constexpr qsizetype chunk = 4096;
    const qsizetype limit = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    qsizetype shared = 0;
    while (shared < limit) {
        const qsizetype length = std::min(chunk, limit - shared);
        if (std::memcmp(pa + shared, pb + shared, size_t(length) * sizeof(QChar)) != 0)
            break;
        shared += length;
    }
    const qsizetype end = std::min(shared + chunk, limit);
    return std::mismatch(pa + shared, pa + end, pb + shared).first - pa;
}
} // namespace

const QList<MarkdownBlock> &MarkdownStreamParser::update(const QString &text, qsizetype *keptBlocks)
{
    if (m_primed && text == m_text) {
        if (keptBlocks)
            *keptBlocks = m_blocks.size();
        return m_blocks;
    }
    const qsizetype index = resumeIndex(text);
    const BlockScanner::Checkpoint from = index < 0 ? BlockScanner::Checkpoint() : m_checkpoints.at(index);
    m_checkpoints.resize(std::max<qsizetype>(index, 0));
    m_blocks.resize(from.blockCount);
    if (keptBlocks)
        *keptBlocks = from.blockCount;
    BlockScanner::scan(text, from, m_blocks, &m_checkpoints);
    m_text = text;
    m_primed = true;
    return m_blocks;
}

const QList<MarkdownBlock> &MarkdownStreamParser::blocks() const
{
    return m_blocks;
}

void MarkdownStreamParser::clear()
{
    m_primed = false;
    m_text.clear();
    m_blocks.clear();
    m_checkpoints.clear();
}

// The last checkpoint whose line, line feed included, lies in the part both texts share; -1
// when there is none and the text is parsed from the start.
qsizetype MarkdownStreamParser::resumeIndex(const QString &text) const
{
    if (!m_primed)
        return -1;
    const qsizetype shared = commonPrefix(m_text, text);
    const auto past = std::partition_point(m_checkpoints.cbegin(), m_checkpoints.cend(),
                                           [shared](const BlockScanner::Checkpoint &c) { return c.lineEnd < shared; });
    return (past - m_checkpoints.cbegin()) - 1;
}
