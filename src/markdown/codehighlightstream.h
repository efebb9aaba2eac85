#pragma once

#include "highlightpass.h"
#include "highlightspan.h"
#include "text/icuregex.h"

#include <QList>
#include <QString>
#include <optional>

// Highlights successive versions of one code block (the last block of a reply while it streams)
// with the same result as SyntaxHighlighter, re-scanning after an append only what the new text
// can change: each pass keeps its matches that lie before the point its kind of pattern could
// still read into the appended text. Any other change starts over. Does not touch the memo.
class CodeHighlightStream
{
public:
    HighlightedCode update(const QString &code, const std::optional<QString> &language);
    void clear();

private:
    void rescan(qsizetype pass, const QString &code, qsizetype previousLength);

    bool m_primed = false;
    QString m_code;
    std::optional<QString> m_language;
    QList<HighlightPass> m_passes;
    QList<QList<IcuRegex::Match>> m_matches; // per pass, left to right
};
