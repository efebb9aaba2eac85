#pragma once

#include "highlightpass.h"
#include "highlightspan.h"

#include <QList>

#include <QString>
#include <optional>

// Colours code by a fixed sequence of regular-expression passes chosen by the fence's language
// (see LanguageProfile); later passes paint over earlier ones. No tokenizer, no grammar: a "//"
// inside a string still starts a comment where that pass runs. The result is platform-free spans;
// CodeRichText turns them into rich text. Main thread only: the memo is unlocked.
class SyntaxHighlighter
{
public:
    // Entries at which the memo is emptied before the next one is stored.
    static constexpr qsizetype cacheLimit = 201;

    // Memoised by language as given (not lower-cased) + U+0001 + code.
    static HighlightedCode highlighted(const QString &code, const std::optional<QString> &language);
    // The same colouring without the memo, for texts that will not be asked for again (the last
    // block of a reply while it streams).
    static HighlightedCode highlightedUncached(const QString &code, const std::optional<QString> &language);
    static qsizetype cacheSize();
    // The passes for an already lower-cased language, in the order they paint.
    static QList<HighlightPass> passes(const std::optional<QString> &language);

private:
    // language arrives lower-cased.
    static HighlightedCode build(const QString &code, const std::optional<QString> &language);
    static void apply(const QString &pattern, CodeColor color, HighlightedCode &text);
};
