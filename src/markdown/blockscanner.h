#pragma once

#include "markdownblock.h"

#include <QList>
#include <QStringList>
#include <QStringView>

// The line grammar of the Markdown block parser. It walks a text line by line and can resume
// from a checkpoint, so a growing text is re-read only from the last block that can still change.
// A checkpoint is the walker's state just before it examines a line afresh: every block before
// it was decided by the lines up to and including that line, so while those lines stay the same
// the blocks before the checkpoint stay the same.
class BlockScanner
{
public:
    struct Checkpoint
    {
        qsizetype lineStart = 0;
        qsizetype lineEnd = 0; // the line feed that ends the line, or the end of the text
        qsizetype blockCount = 0;
        qsizetype paragraphStart = -1; // first line of the pending paragraph, or -1
    };

    // Appends to blocks (which must hold the from.blockCount blocks before the checkpoint) the
    // blocks of text from that checkpoint on. When checkpoints is given, the checkpoint of each
    // line examined afresh is appended to it, from's own first.
    static void scan(const QString &text, const Checkpoint &from, QList<MarkdownBlock> &blocks,
                     QList<Checkpoint> *checkpoints = nullptr);

    // The trimmed cells of one table line.
    static QStringList splitRow(QStringView line);
    // Whether the line is the separator row under a table header.
    static bool isTableSeparator(QStringView line);
};
