#pragma once

#include "markdownblock.h"

#include <QList>
#include <QString>

// Entry point of the Markdown block parser, with its memo. The parser is a small line-oriented grammar of its own (not
// CommonMark); inline markup stays in the blocks' text. Main thread only: the memo is unlocked.
class MarkdownText {
public:
    using Block = MarkdownBlock;

    // Entries the memo may exceed before it is emptied whole (so it holds at most one more).
    static constexpr qsizetype cacheLimit = 200;

    // The blocks of text; never fails.
    static QList<Block> parse(const QString& text);
    // parse, memoised by the whole text.
    static QList<Block> cachedParse(const QString& text);
    static qsizetype parseCacheSize();
};
