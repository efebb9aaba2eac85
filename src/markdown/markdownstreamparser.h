#pragma once

#include "blockscanner.h"
#include "markdownblock.h"

#include <QList>
#include <QString>

// Parses successive versions of one text (a reply while it streams in) with the same result as
// MarkdownText::parse, re-reading only from the last checkpoint before the first changed line.
// An appended delta costs the size of the last open block, not of the whole text.
// Intermediate texts do not go into the parse memo: each is new and never asked for again.
class MarkdownStreamParser
{
public:
    // The blocks of text. keptBlocks receives how many leading blocks were carried over from the
    // previous result without being parsed again.
    const QList<MarkdownBlock> &update(const QString &text, qsizetype *keptBlocks = nullptr);
    const QList<MarkdownBlock> &blocks() const;
    void clear();

private:
    qsizetype resumeIndex(const QString &text) const;

    bool m_primed = false;
    QString m_text;
    QList<MarkdownBlock> m_blocks;
    QList<BlockScanner::Checkpoint> m_checkpoints;
};
