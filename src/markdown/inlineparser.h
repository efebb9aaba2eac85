#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One pass of the inline Markdown parser over a text: it cuts the text into pieces (literal text,
// delimiter runs, code spans, link brackets), matches emphasis delimiters and links by
// CommonMark's rules, and writes the pieces out as escaped rich text with their tags.
// Linear in the text apart from the link and code-span look-ahead. Used by InlineRenderer.
class InlineParser
{
public:
    explicit InlineParser(const QString &text);
    QString toRichText();

private:
    struct Piece
    {
        QString before; // markup closing earlier pieces' tags
        QString literal; // source text, escaped on output
        QString after; // markup opening tags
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
