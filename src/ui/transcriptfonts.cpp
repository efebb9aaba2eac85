/*
 * Builds a new font on each call: caption and callout scale the application font, headings give it
 * a design size and weight, and code starts from the system's fixed font.
 */
#include "transcriptfonts.h"

#include "designtokens.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {
QFont scaled(qreal factor)
{
    QFont font = QGuiApplication::font();
    // Qt reports -1 for the unit a font was not sized in, so the set one is scaled; an 8 px font
    // at 0.85 rounds to 7 and is raised to 9.
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(9, qRound(font.pixelSize() * factor)));
    else
        font.setPointSizeF(qMax(7.0, font.pointSizeF() * factor));
    return font;
}
} // namespace

QFont TranscriptFonts::caption()
{
    return scaled(0.85);
}

QFont TranscriptFonts::callout()
{
    return scaled(0.95);
}

QFont TranscriptFonts::code()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(DesignTokens::codeSize());
    return font;
}

QFont TranscriptFonts::heading(int level)
{
    QFont font = QGuiApplication::font();
    switch (level) {
    case 1:
        font.setPointSizeF(DesignTokens::heading1Size());
        break;
    case 2:
        font.setPointSizeF(DesignTokens::heading2Size());
        break;
    case 3:
        font.setPointSizeF(DesignTokens::heading3Size());
        break;
    default:
        font.setPointSizeF(DesignTokens::bodySize());
    }
    font.setWeight(QFont::DemiBold);
    return font;
}
