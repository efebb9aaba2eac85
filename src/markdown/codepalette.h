#pragma once

#include "highlightspan.h"

#include <QString>

// The colours of the six code roles for the light and the dark appearance, as "#rrggbb".
// The base colour is the normal text colour of each appearance.
class CodePalette
{
public:
    static QString color(CodeColor role, bool dark);
};
