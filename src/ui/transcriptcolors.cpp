/*
 * Derives colours by scaling alpha alone, and judges darkness by HSL lightness.
 */
#include "transcriptcolors.h"

QColor TranscriptColors::secondary(const QColor &text)
{
    return tint(text, secondaryOpacity);
}

QColor TranscriptColors::secondaryFill(const QColor &text, qreal opacity)
{
    return tint(text, secondaryOpacity * opacity);
}

QColor TranscriptColors::tint(const QColor &colour, qreal opacity)
{
    QColor tinted = colour;
    // Multiplies the existing alpha: secondaryFill at 0.5 turns an opaque colour into 0.6 * 0.5 =
    // 0.3.
    tinted.setAlphaF(float(colour.alphaF() * opacity));
    return tinted;
}

bool TranscriptColors::isDark(const QColor &background)
{
    return background.lightnessF() < 0.5;
}
