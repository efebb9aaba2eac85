#pragma once

#include <QList>
#include <QString>

// One piece of a block's text: the range a transcript row lays out.
struct BlockPiece
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const BlockPiece &other) const = default;
};

// Cuts a long block text into pieces of at most `limit` UTF-16 units, so laying out one row
// costs the size of a piece however long the block grows. A piece ends after the last line feed
// in reach (the line feed itself belongs to neither piece: the row boundary is the line break),
// else after the last sentence in the window's second half, else after the last space, else at
// the limit (never between the halves of a surrogate pair).
// Cuts are made from the start, so appending to a text changes only its last piece: every piece
// but the last of a text is also a piece of any longer text it begins.
class BlockPieces
{
public:
    // Paragraphs, list items, quotes and headings.
    static constexpr qsizetype textLimit = 4000;
    // Code, cut only after line feeds when a line fits.
    static constexpr qsizetype codeLimit = 4000;

    static QList<BlockPiece> cut(const QString &text, qsizetype limit);
};
