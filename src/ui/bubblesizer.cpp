#include "bubblesizer.h"

#include "codechippadding.h"
#include "designtokens.h"
#include "markdown/markdowntext.h"
#include "richtextstyle.h"
#include "transcriptfonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocument>
#include <cmath>
#include <limits>

namespace {

// Laid out as InlineText lays it out: the same style sheet and wrapper, no document margin, and
// no text width, so only the text's own line breaks end a line.
qreal richTextWidth(const QString &markdown, const QFont &font)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(RichTextStyle::sheet(QColor(Qt::blue), font) + QStringLiteral("<div>")
                     + CodeChipPadding::padded(MarkdownText::inlineText(markdown), font) + QStringLiteral("</div>"));
    return document.idealWidth();
}

qreal blockWidth(const MarkdownBlock &block, const QFont &font)
{
    using Kind = MarkdownBlock::Kind;
    switch (block.kind) {
    case Kind::paragraph:
        return richTextWidth(block.text, font);
    case Kind::heading:
        return richTextWidth(block.text, TranscriptFonts::heading(int(block.number)));
    case Kind::bullet:
    case Kind::ordered: {
        // ListItemBlock: the marker right-aligned in a gutter at least as wide as "00.", then the text.
        const QString marker = block.kind == Kind::bullet ? QStringLiteral("•") : QString::number(block.number) + u'.';
        const QFontMetricsF metrics(font);
        const qreal gutter
            = std::max(metrics.horizontalAdvance(QStringLiteral("00.")), metrics.horizontalAdvance(marker));
        return gutter + DesignTokens::spacingS + richTextWidth(block.text, font);
    }
    case Kind::quote:
        // QuoteBlock: the text set in past its bar.
        return DesignTokens::spacingXs + DesignTokens::barWidth + DesignTokens::spacingM
            + richTextWidth(block.text, font);
    case Kind::code:
    case Kind::table:
        break;
    }
    return std::numeric_limits<qreal>::infinity();
}

} // namespace

qreal BubbleSizer::naturalWidth(const QString &markdown, const QFont &font)
{
    static QHash<QString, qreal> memo;
    const QString key = font.key() + u'\n' + markdown;
    if (const auto found = memo.constFind(key); found != memo.constEnd())
        return *found;
    qreal width = 0;
    for (const MarkdownBlock &block : MarkdownText::cachedParse(markdown)) {
        width = std::max(width, blockWidth(block, font));
        if (std::isinf(width))
            break;
    }
    if (memo.size() >= cacheLimit)
        memo.clear();
    memo.insert(key, width);
    return width;
}

qreal BubbleSizer::contentWidth(const QString &markdown, const QFont &font, qreal maxWidth)
{
    const qreal limit = std::max<qreal>(0, maxWidth);
    const qreal natural = naturalWidth(markdown, font);
    // Rounded up, so the laid-out text never wraps its last word for want of a fraction.
    return std::isinf(natural) ? limit : std::min(limit, std::ceil(natural) + 1);
}

qreal BubbleSizer::contentWidth(const QString &markdown, qreal maxWidth)
{
    return contentWidth(markdown, QGuiApplication::font(), maxWidth);
}
