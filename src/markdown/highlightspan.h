#pragma once

#include <QList>
#include <QString>

// The six colour roles of highlighted code; the views resolve them for light and dark.
enum class CodeColor { base, keyword, type, number, string, comment };

// One coloured range of a code text, in UTF-16 code units.
struct HighlightSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    CodeColor color = CodeColor::base;

    bool operator==(const HighlightSpan &other) const = default;
};

// A code text with its spans: the first covers the whole text with the base colour, each later
// one overrides the colour of the characters it covers.
struct HighlightedCode
{
    QString code;
    QList<HighlightSpan> spans;

    bool operator==(const HighlightedCode &other) const = default;
};
