#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One pass of the inline Markdown parser over a text: it cuts the text into pieces (literal text,
// delimiter runs, code spans, link brackets), matches emphasis delimiters and links by
// CommonMark's rules, and writes the pieces out as escaped rich text with their tags.
// Linear in the text apart from the link and code-span look-ahead. Used by InlineRenderer.
// Emphasis nests at most maxEmphasisDepth deep in the output: deeper runs are written as their
// literal delimiters, because Qt's rich-text engine matches styles in time that grows with the
// square of the nesting.
class InlineParser
{
public:
    static constexpr int maxEmphasisDepth = 8;

    explicit InlineParser(const QString &text);
    QString toRichText();

private:
    // One emphasis tag a delimiter run opens or closes: "i", "b" or "s", and the delimiters it
    // consumed, written back as text when the tag is too deep.
    struct Emphasis
    {
        char tag = 'i';
        char16_t marker = u'*';
        int use = 1;
    };
    struct Piece
    {
        Piece() = default;
        Piece(const QString &before, const QString &literal, const QString &after)
            : before(before)
            , literal(literal)
            , after(after)
        { }

        QString before; // markup closing earlier pieces' tags
        QString literal; // source text, escaped on output
        QString after; // markup opening tags
        QList<Emphasis> closes; // in output order, after `before`
        QList<Emphasis> opens; // in output order, after `after`
    };
    struct Delimiter
    {
        qsizetype piece = 0;
        char16_t marker = 0;
        int count = 0;
        int originalCount = 0;
        bool canOpen = false;
        bool canClose = false;
        int previous = -1;
        int next = -1;
    };
    struct Bracket
    {
        qsizetype piece = 0;
        int bottom = -1; // the delimiter on top of the stack when the bracket opened
        bool image = false;
    };
    struct Link
    {
        QString destination;
        qsizetype end = 0;
    };

    void scan();
    void appendText(QStringView text);
    qsizetype backslash(qsizetype pos);
    qsizetype codeSpan(qsizetype pos);
    qsizetype delimiterRun(qsizetype pos);
    qsizetype closeBracket(qsizetype pos);
    Link parseLink(qsizetype pos) const;
    qsizetype closingBackticks(qsizetype after, qsizetype length) const;

    void processEmphasis(int bottom);
    void removeDelimiter(int index);
    int firstDelimiterAbove(int bottom) const;

    const QString &m_text;
    QList<Piece> m_pieces;
    QList<Delimiter> m_delimiters;
    int m_top = -1; // last delimiter still on the stack
    QList<Bracket> m_brackets;
    qsizetype m_inactiveBelow = 0; // brackets below this index enclose a link: no links in links
    qsizetype m_textPiece = -1; // the last piece when it is plain text that more text may join
    QHash<qsizetype, QList<qsizetype>> m_backtickRuns; // start of every backtick string, by length
};
