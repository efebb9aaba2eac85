#pragma once

#include "highlightspan.h"

#include <QString>

// Turns highlighted code into the rich text a code block shows (Text.RichText, no wrapping): the
// code escaped, spaces, tabs and line feeds kept, each run in its role's colour for the appearance.
class CodeRichText
{
public:
    static QString toRichText(const HighlightedCode &code, bool dark);
};
