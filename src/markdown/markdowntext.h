#pragma once

#include "markdownblock.h"

#include <QList>
#include <QString>

// Entry points of the Markdown renderer: the block parser with its memo, and the inline renderer
// the block views use for their text. The parser is a small line-oriented grammar of its own (not
// CommonMark); inline markup stays in the blocks' text. Main thread only: the memo is unlocked.
class MarkdownText
{
public:
    using Block = MarkdownBlock;

    // Entries the memo may exceed before it is emptied whole (so it holds at most one more).
    static constexpr qsizetype cacheLimit = 200;

    // The blocks of text; never fails.
    static QList<Block> parse(const QString &text);
    // parse, memoised by the whole text.
    static QList<Block> cachedParse(const QString &text);
    static qsizetype parseCacheSize();

    // One block's text with inline Markdown applied, as rich text for a Qt Quick Text with
    // textFormat Text.RichText. Everything from the source is escaped; see InlineRenderer.
    static QString inlineText(const QString &text);
};
