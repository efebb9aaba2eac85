/*
 * Walks the parsed blocks in order and appends one HTML fragment for each, so the result is a
 * plain run of p and pre elements. Text kinds go through MarkdownText::inlineText, while code and
 * tables are escaped raw into pre, where line breaks and spacing survive. An empty block list
 * gives an empty string.
 */
#include "markdownrichtext.h"

#include "markdowntext.h"
#include "text/richtextescape.h"

namespace MarkdownRichText {

QString document(const QString &markdown)
{
    QString html;
    for (const MarkdownBlock &block : MarkdownText::parse(markdown)) {
        switch (block.kind) {
        case MarkdownBlock::Kind::heading:
            html += QStringLiteral("<p><b>%1</b></p>").arg(MarkdownText::inlineText(block.text));
            break;
        case MarkdownBlock::Kind::paragraph:
            html += QStringLiteral("<p>%1</p>").arg(MarkdownText::inlineText(block.text));
            break;
        case MarkdownBlock::Kind::bullet:
            html += QStringLiteral("<p>• %1</p>").arg(MarkdownText::inlineText(block.text));
            break;
        case MarkdownBlock::Kind::ordered:
            // The number is filled in before the text, so a "%1" or "%2" in the item's own text is
            // never taken for a placeholder.
            html += QStringLiteral("<p>%1. %2</p>").arg(block.number).arg(MarkdownText::inlineText(block.text));
            break;
        case MarkdownBlock::Kind::quote:
            html += QStringLiteral("<p><i>%1</i></p>").arg(MarkdownText::inlineText(block.text));
            break;
        case MarkdownBlock::Kind::code:
            html += QStringLiteral("<pre>%1</pre>").arg(RichTextEscape::escaped(block.text));
            break;
        case MarkdownBlock::Kind::table: {
            // Cells keep their Markdown source here: headers "a", "b" give the line "a | b", with
            // no column alignment.
            QStringList lines {block.headers.join(QStringLiteral(" | "))};
            for (const QStringList &row : block.rows)
                lines.append(row.join(QStringLiteral(" | ")));
            html += QStringLiteral("<pre>%1</pre>").arg(RichTextEscape::escaped(lines.join(u'\n')));
            break;
        }
        }
    }
    return html;
}

} // namespace MarkdownRichText
