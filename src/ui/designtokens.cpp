/*
 * Picks the light or dark colour scheme from the application's palette and works out type sizes
 * and spacings from its font. The only state is m_dark: follow() sets it at construction and again
 * when the event filter sees the palette change, and schemeChanged() then makes QML read the
 * colours again. Colour getters go through scheme(), which builds the whole scheme on each call,
 * so there is no cached colour to refresh. The sizes are computed on each call too, but have no
 * change signal.
 */
#include "designtokens.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

DesignTokens::DesignTokens(QObject *parent)
    : QObject(parent)
{
    follow();
    // The application object itself receives the palette change event, so the filter sits there.
    if (qApp)
        qApp->installEventFilter(this);
}

DesignScheme DesignTokens::lightScheme()
{
    return {
        .window = QColor(0xef, 0xef, 0xef),
        .surface = QColor(0xff, 0xff, 0xff),
        .raisedSurface = QColor(0xf7, 0xf7, 0xf8),
        .text = QColor(0x1d, 0x1d, 0x1f),
        .secondaryText = QColor(0x58, 0x58, 0x5e),
        .accent = QColor(0x2f, 0x62, 0xc8),
        .accentText = QColor(0xff, 0xff, 0xff),
        .border = QColor(0xd4, 0xd4, 0xd9),
        .codeBackground = QColor(0xe6, 0xe7, 0xeb),
        .codeHeader = QColor(0xda, 0xdb, 0xe0),
        .error = QColor(0xc4, 0x00, 0x13),
        .warning = QColor(0x8a, 0x52, 0x00),
        .selection = QColor(0x3d, 0x6f, 0xd6),
        .selectionText = QColor(0xff, 0xff, 0xff),
        .success = QColor(0x1e, 0x7a, 0x34),
        .link = QColor(0x24, 0x56, 0xb8),
        .hoverFill = QColor(0xe2, 0xe2, 0xe5),
        .selectedFill = QColor(0xd6, 0xe0, 0xf5),
    };
}

DesignScheme DesignTokens::darkScheme()
{
    return {
        .window = QColor(0x2b, 0x2b, 0x2e),
        .surface = QColor(0x1f, 0x1f, 0x22),
        .raisedSurface = QColor(0x3a, 0x3a, 0x3e),
        .text = QColor(0xe8, 0xe8, 0xea),
        .secondaryText = QColor(0xb8, 0xb8, 0xbe),
        .accent = QColor(0x8a, 0xb4, 0xf8),
        .accentText = QColor(0x1f, 0x1f, 0x22),
        .border = QColor(0x4a, 0x4a, 0x50),
        .codeBackground = QColor(0x2a, 0x2a, 0x2f),
        .codeHeader = QColor(0x35, 0x35, 0x3a),
        .error = QColor(0xff, 0x8a, 0x80),
        .warning = QColor(0xf2, 0xb8, 0x4b),
        .selection = QColor(0x3d, 0x6f, 0xd6),
        .selectionText = QColor(0xff, 0xff, 0xff),
        .success = QColor(0x6c, 0xd4, 0x86),
        .link = QColor(0x9e, 0xc1, 0xfa),
        .hoverFill = QColor(0x38, 0x38, 0x3c),
        .selectedFill = QColor(0x2f, 0x3a, 0x55),
    };
}

DesignScheme DesignTokens::forWindow(const QColor &window)
{
    return isDark(window) ? darkScheme() : lightScheme();
}

bool DesignTokens::isDark(const QColor &background)
{
    // HSL lightness, the mean of the largest and smallest channel: #2b2b2e gives about 0.17 and is
    // dark, #efefef about 0.94 and is light. Exactly 0.5 counts as light.
    return background.lightnessF() < 0.5;
}

qreal DesignTokens::luminance(const QColor &colour)
{
    // Undoes the sRGB curve, straight near black and a power above it: a channel of 0.5 becomes
    // about 0.21.
    const auto linear
        = [](qreal channel) { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal DesignTokens::contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21. Alpha is ignored.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor DesignTokens::userBubble() const
{
    // The tint is translucent, so the colour seen also depends on what lies under it.
    QColor tint = accent();
    tint.setAlphaF(m_dark ? 0.22f : 0.14f);
    return tint;
}

qreal DesignTokens::bodySize()
{
    // QFontInfo reports the size of the font in use; QFont::pointSizeF() would be -1 for a font
    // set in pixels.
    return QFontInfo(QGuiApplication::font()).pointSizeF();
}

qreal DesignTokens::smallSize()
{
    return bodySize() * 0.88;
}

qreal DesignTokens::codeSize()
{
    return bodySize() * 0.94;
}

qreal DesignTokens::heading1Size()
{
    return bodySize() * 1.6;
}

qreal DesignTokens::heading2Size()
{
    return bodySize() * 1.35;
}

qreal DesignTokens::heading3Size()
{
    return bodySize() * 1.15;
}

qreal DesignTokens::readingColumnWidth()
{
    return std::round(readingColumnEms * QFontMetricsF(QGuiApplication::font()).height());
}

int DesignTokens::blockSpacing()
{
    // A font of 17 pixels gives 12.75, rounded to 13.
    return qRound(0.75 * QFontInfo(QGuiApplication::font()).pixelSize());
}

DesignScheme DesignTokens::scheme() const
{
    return m_dark ? darkScheme() : lightScheme();
}

void DesignTokens::follow()
{
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    // m_dark starts false, so starting under a light palette emits nothing.
    if (dark == m_dark)
        return;
    // Set before the signal, because bindings that run during it read their colours through
    // m_dark.
    m_dark = dark;
    emit schemeChanged();
}

bool DesignTokens::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        follow();
    // The event is only observed; passing it to the base lets it go on to the application.
    return QObject::eventFilter(watched, event);
}
