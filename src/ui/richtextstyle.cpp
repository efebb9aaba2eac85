#include "richtextstyle.h"

#include "designtokens.h"
#include "transcriptfonts.h"

#include <QFontInfo>
#include <QFontMetricsF>

// The body family's own monospaced member ("DejaVu Sans" has "DejaVu Sans Mono") shares its
// metrics; without one, the system's fixed font.
QFont RichTextStyle::inlineCodeFont(const QFont &body)
{
    const QString sibling = QFontInfo(body).family() + QStringLiteral(" Mono");
    QFont font(sibling);
    if (QFontInfo(font).family() == sibling && QFontInfo(font).fixedPitch())
        return font;
    return TranscriptFonts::code();
}

QString RichTextStyle::sheet(const QColor &link, const QFont &body)
{
    const QFont code = inlineCodeFont(body);
    return QStringLiteral("<style>a { color: %1; } code { font-family: '%2'; font-size: %3px; } "
                          "div { line-height: %4%; }</style>")
        .arg(link.name(), QFontInfo(code).family())
        .arg(inlineCodePixelSize(code, body))
        .arg(qRound(DesignTokens::bodyLineHeight * 100));
}

int RichTextStyle::inlineCodePixelSize(const QFont &code, const QFont &body)
{
    const QFontMetricsF bodyMetrics(body);
    const int bodyPixels = QFontInfo(body).pixelSize();
    // Below about 85 % of the body inline code gets hard to read; a slight lift is the lesser harm.
    const int smallest = qRound(bodyPixels * 0.85);
    QFont sized = code;
    // Code sits a step below the prose it is part of, as the type scale sets it.
    const int largest = qRound(bodyPixels * DesignTokens::codeSize() / DesignTokens::bodySize());
    for (int pixels = largest; pixels > smallest; --pixels) {
        sized.setPixelSize(pixels);
        const QFontMetricsF metrics(sized);
        if (metrics.ascent() <= bodyMetrics.ascent() + 0.25)
            return pixels;
    }
    return smallest;
}
