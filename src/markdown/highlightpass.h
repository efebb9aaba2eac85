#pragma once

#include "highlightspan.h"

#include <QString>

// One colouring pass of the highlighter: its pattern, its colour, and how far an attempt to match
// it reads, which tells CodeHighlightStream which matches text appended later can change.
struct HighlightPass
{
    enum class Reach {
        word, // reads a run of word characters and points, and one character after it
        delimited, // reads to its closing delimiter, or to the end of the text when there is none
        line, // reads to the end of its line
    };

    QString pattern;
    CodeColor color = CodeColor::base;
    Reach reach = Reach::word;
    QChar opener {}; // delimited passes: the character every match starts with
};
