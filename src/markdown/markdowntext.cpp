/*
 * Joins the block scanner, a process-wide parse memo and the inline renderer behind static
 * functions. parse scans afresh each time; cachedParse asks the memo first.
 */
#include "markdowntext.h"

#include "blockscanner.h"
#include "inlinerenderer.h"

#include <QHash>

namespace {
QHash<QString, QList<MarkdownBlock>> &parseCache()
{
    static QHash<QString, QList<MarkdownBlock>> cache;
    return cache;
}
} // namespace

QList<MarkdownText::Block> MarkdownText::parse(const QString &text)
{
    QList<Block> blocks;
    BlockScanner::scan(text, {}, blocks);
    return blocks;
}

QList<MarkdownText::Block> MarkdownText::cachedParse(const QString &text)
{
    auto &cache = parseCache();
    const auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return *found;
    QList<Block> blocks = parse(text);
    // Tested before the insert: at 200 entries one more goes in, making 201, and the next new text
    // empties the memo first.
    if (cache.size() > cacheLimit)
        cache.clear();
    cache.insert(text, blocks);
    return blocks;
}

qsizetype MarkdownText::parseCacheSize()
{
    return parseCache().size();
}

QString MarkdownText::inlineText(const QString &text)
{
    return InlineRenderer::toRichText(text);
}
