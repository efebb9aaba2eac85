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
    tinted.setAlphaF(float(colour.alphaF() * opacity));
    return tinted;
}

bool TranscriptColors::isDark(const QColor &background)
{
    return background.lightnessF() < 0.5;
}

QColor TranscriptColors::error(const QColor &background)
{
    return isDark(background) ? QColor(0xff, 0x69, 0x61) : QColor(0xd7, 0x00, 0x15);
}

QColor TranscriptColors::link(const QColor &background)
{
    return isDark(background) ? QColor(0x8a, 0xb4, 0xf8) : QColor(0x0b, 0x57, 0xd0);
}

QColor TranscriptColors::toolTipBase(const QColor &window)
{
    return isDark(window) ? window.lighter(135) : window.lighter(103);
}

QColor TranscriptColors::toolTipText(const QColor &window)
{
    return isDark(window) ? QColor(0xe8, 0xe8, 0xea) : QColor(0x1d, 0x1d, 0x1f);
}
