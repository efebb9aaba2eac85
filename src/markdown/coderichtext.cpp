/*
 * Paints the spans into one colour per UTF-16 unit, so later spans win, then writes each stretch
 * of equal colour as one escaped, coloured element inside a wrapper that preserves whitespace.
 */
#include "coderichtext.h"

#include "codepalette.h"
#include "text/richtextescape.h"

#include <QList>
#include <algorithm>

namespace {
// The colour of every UTF-16 unit after painting the spans in order.
QList<CodeColor> paint(const HighlightedCode &code)
{
    QList<CodeColor> colors(code.code.size(), CodeColor::base);
    for (const HighlightSpan &span : code.spans) {
        const qsizetype begin = std::clamp<qsizetype>(span.start, 0, colors.size());
        // With 10 units, a span at 8 of length 5 ends at 10; using begin as the lower bound turns
        // a negative length into an empty range.
        const qsizetype end = std::clamp<qsizetype>(span.start + span.length, begin, colors.size());
        std::fill(colors.begin() + begin, colors.begin() + end, span.color);
    }
    return colors;
}
} // namespace

QString CodeRichText::toRichText(const HighlightedCode &code, bool dark)
{
    const QList<CodeColor> colors = paint(code);
    const QStringView text(code.code);
    QString out = QStringLiteral("<span style=\"white-space:pre\">");
    out.reserve(code.code.size() * 2 + 64);
    qsizetype runStart = 0;
    // Runs one past the last unit so that the final run is written too. Empty code never enters
    // the loop, so colors[0] is not read.
    for (qsizetype i = 1; i <= colors.size(); ++i) {
        if (i < colors.size() && colors[i] == colors[runStart])
            continue;
        out += QStringLiteral("<span style=\"color:") + CodePalette::color(colors[runStart], dark) + u'"' + u'>';
        RichTextEscape::append(out, text.sliced(runStart, i - runStart));
        out += QStringLiteral("</span>");
        runStart = i;
    }
    out += QStringLiteral("</span>");
    return out;
}
