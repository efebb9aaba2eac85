#include "codepalette.h"

QString CodePalette::color(CodeColor role, bool dark)
{
    // Light shades are darkened enough to read on a white bubble; dark ones lightened for black.
    switch (role) {
    case CodeColor::base:
        return dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
    case CodeColor::keyword:
        return dark ? QStringLiteral("#ff6b9a") : QStringLiteral("#c2185b");
    case CodeColor::type:
        return dark ? QStringLiteral("#c58af9") : QStringLiteral("#8e24aa");
    case CodeColor::number:
        return dark ? QStringLiteral("#ffa94d") : QStringLiteral("#c65d00");
    case CodeColor::string:
        return dark ? QStringLiteral("#ff6961") : QStringLiteral("#d32f2f");
    case CodeColor::comment:
        return dark ? QStringLiteral("#98989f") : QStringLiteral("#6e6e73");
    }
    return {};
}
