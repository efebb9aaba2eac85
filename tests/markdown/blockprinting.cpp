/*
 * Writes a MarkdownBlock as one line for QtTest's failure messages: the kind name, then the fields
 * that matter for that kind, so an ordered item numbered 3 with text "a" ends in (3, "a").
 */
#include "blockprinting.h"

#include <QTest>

char *toString(const MarkdownBlock &block)
{
    QString s = MarkdownBlock::kindName(block.kind) + u'(';
    if (block.kind == MarkdownBlock::Kind::heading || block.kind == MarkdownBlock::Kind::ordered)
        s += QString::number(block.number) + QStringLiteral(", ");
    if (block.kind == MarkdownBlock::Kind::table) {
        s += u'[' + block.headers.join(QStringLiteral(", ")) + u']';
        for (const QStringList &row : block.rows)
            s += QStringLiteral(" [") + row.join(QStringLiteral(", ")) + u']';
    } else {
        s += u'"' + block.text + u'"';
    }
    // Keeps a missing language apart from an empty one.
    if (block.kind == MarkdownBlock::Kind::code)
        s += block.language ? QStringLiteral(", \"") + *block.language + u'"' : QStringLiteral(", absent");
    s += u')';
    // QtTest frees the result with delete[], which matches qstrdup().
    return qstrdup(s.toUtf8().constData());
}
