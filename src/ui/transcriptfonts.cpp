/*
 * Builds each font from the application font at the time of the call, in whichever unit that font
 * uses.
 */
#include "transcriptfonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {
QFont scaled(qreal factor)
{
    QFont font = QGuiApplication::font();
    // QFont reports -1 for the unit it was not set in, so just one branch has a usable size. 13
    // pixels at 0.85 give 11; 10 would give 8.5 and stay at the floor of 9.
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
    const QFont body = QGuiApplication::font();
    if (body.pixelSize() > 0)
        font.setPixelSize(body.pixelSize());
    else
        font.setPointSizeF(body.pointSizeF());
    return font;
}

int TranscriptFonts::headingPixelSize(int level)
{
    switch (level) {
    case 1:
        return 22;
    case 2:
        return 19;
    case 3:
        return 17;
    default:
        return 15;
    }
}
