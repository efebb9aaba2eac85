/*
 * Cuts a Markdown text into blocks in one forward pass over its lines. scan() hands a Walker the
 * starting checkpoint; run() feeds one line at a time to step(), which picks a rule, while the
 * fence and table rules consume further lines themselves and return where to resume. Plain lines
 * only widen a pending range of offsets, which becomes a paragraph block when a blank line,
 * another kind of block or the end of the text arrives. Lines are read through views into the
 * text, so it must stay unchanged during a scan.
 */
#include "blockscanner.h"

#include "text/icuregex.h"
#include "text/texttrim.h"

namespace {

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && TextTrim::isHorizontalSpace(s[begin]))
        ++begin;
    while (end > begin && TextTrim::isHorizontalSpace(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool isFence(QStringView trimmedLine)
{
    return trimmedLine.startsWith(u"```");
}

// ICU patterns, so \s and \d carry exactly their Unicode meanings.
const IcuRegex &headingPrefix()
{
    // Whitespace must follow the one to six marks, so neither "#tag" nor seven marks in a row
    // match.
    static const IcuRegex re(QStringLiteral("^#{1,6}\\s+"));
    return re;
}

const IcuRegex &bulletPrefix()
{
    static const IcuRegex re(QStringLiteral("^[-*+]\\s+"));
    return re;
}

const IcuRegex &orderedPrefix()
{
    static const IcuRegex re(QStringLiteral("^\\d+\\.\\s+"));
    return re;
}

// The numeric characters of the marker read as a base-10 64-bit number; 1 when that fails
// (digits outside ASCII, or a value beyond the range).
qint64 orderedNumber(QStringView prefix)
{
    QString digits;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        char32_t c = prefix[i].unicode();
        // A digit outside the BMP takes two units: both are copied, and the extra step keeps the
        // low half from being tested on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < prefix.size() && prefix[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(prefix[i], prefix[i + 1]);
            if (QChar::isNumber(c))
                digits.append(prefix.sliced(i, 2));
            ++i;
        } else if (QChar::isNumber(c)) {
            digits.append(prefix[i]);
        }
    }
    bool ascii = !digits.isEmpty();
    for (QChar c : std::as_const(digits))
        ascii = ascii && c >= u'0' && c <= u'9';
    bool ok = false;
    const qint64 value = ascii ? digits.toLongLong(&ok) : 0;
    return ok ? value : 1;
}

struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = -1; // start of the following line, or -1 when this is the last one
};

// A text that ends in a line feed has one more, empty line: "a\n" gives {0, 1, 2} and then {2, 2,
// -1}.
Line lineAt(const QString &text, qsizetype start)
{
    const qsizetype feed = text.indexOf(u'\n', start);
    if (feed < 0)
        return {start, text.size(), -1};
    return {start, feed, feed + 1};
}

QStringView view(const QString &text, const Line &line)
{
    return QStringView(text).sliced(line.start, line.end - line.start);
}

// Lines from `from` up to the line feed before `until` (or the end of the text when until is
// -1), joined by line feeds: as the source holds them, one substring.
QString linesBetween(const QString &text, qsizetype from, qsizetype until)
{
    if (from < 0)
        return QString();
    // For the empty fence "```\n```" both from and until are 4, so end is 3 and the result is
    // empty.
    const qsizetype end = until < 0 ? text.size() : until - 1;
    return end > from ? text.sliced(from, end - from) : QString();
}

class Walker
{
public:
    Walker(const QString &text, QList<MarkdownBlock> &blocks)
        : m_text(text)
        , m_blocks(blocks)
    { }

    void run(const BlockScanner::Checkpoint &from, QList<BlockScanner::Checkpoint> *checkpoints)
    {
        m_paragraphStart = from.paragraphStart;
        // The line just before the checkpoint belonged to the pending paragraph, so the paragraph
        // ends at that line's feed.
        m_paragraphEnd = from.paragraphStart < 0 ? -1 : from.lineStart - 1;
        qsizetype pos = from.lineStart;
        while (pos >= 0) {
            const Line line = lineAt(m_text, pos);
            // Must be recorded before step() changes the state. A pending paragraph is not in the
            // block count yet; its start travels separately.
            if (checkpoints)
                checkpoints->append({line.start, line.end, m_blocks.size(), m_paragraphStart});
            pos = step(line);
        }
        flushParagraph();
    }

private:
    // Applies the first rule that matches the line; returns where to go on, or -1 at the end.
    qsizetype step(const Line &line)
    {
        const QStringView raw = view(m_text, line);
        const QStringView t = trimmed(raw);
        if (isFence(t))
            return fence(line, t);
        // The check for a next line has to come before lineAt(), which needs a valid start;
        // table() relies on it as well.
        if (t.contains(u'|') && line.next >= 0
            && BlockScanner::isTableSeparator(view(m_text, lineAt(m_text, line.next))))
            return table(line, t);
        if (t.isEmpty()) {
            flushParagraph();
            return line.next;
        }
        // heading(), bullet() and ordered() append their block as part of the test. When all
        // decline, as for "#tag", the line is paragraph text.
        if (!t.startsWith(u'#') || !heading(t)) {
            if (t.startsWith(u'>'))
                quote(t);
            else if (!bullet(t) && !ordered(t))
                paragraphLine(line);
        }
        return line.next;
    }

    qsizetype fence(const Line &line, QStringView t)
    {
        flushParagraph();
        const QStringView rest = trimmed(t.sliced(3));
        const std::optional<QString> language = rest.isEmpty() ? std::nullopt : std::optional<QString>(rest.toString());
        // This is -1 when the fence is the last line; the loop is then skipped and the block is
        // empty.
        const qsizetype contentStart = line.next;
        qsizetype pos = line.next;
        while (pos >= 0) {
            const Line inner = lineAt(m_text, pos);
            // Whatever follows the three backticks on a closing line is dropped.
            if (isFence(trimmed(view(m_text, inner)))) {
                m_blocks.append(MarkdownBlock::code(linesBetween(m_text, contentStart, inner.start), language));
                return inner.next;
            }
            pos = inner.next;
        }
        m_blocks.append(MarkdownBlock::code(linesBetween(m_text, contentStart, -1), language));
        return -1;
    }

    qsizetype table(const Line &line, QStringView t)
    {
        flushParagraph();
        const QStringList headers = BlockScanner::splitRow(t);
        QList<QStringList> rows;
        // Steps over the separator row, which step() has already checked.
        qsizetype pos = lineAt(m_text, line.next).next;
        while (pos >= 0) {
            const Line row = lineAt(m_text, pos);
            const QStringView cells = trimmed(view(m_text, row));
            // A blank line has no pipe either, so it ends the table too. The stopping line goes
            // back to step() and is matched against all rules.
            if (!cells.contains(u'|'))
                break;
            rows.append(BlockScanner::splitRow(cells));
            pos = row.next;
        }
        m_blocks.append(MarkdownBlock::table(headers, rows));
        return pos;
    }

    bool heading(QStringView t)
    {
        const qsizetype prefix = headingPrefix().prefixLength(t);
        if (prefix < 0)
            return false;
        flushParagraph();
        // The prefix holds only marks and whitespace: for "## Title" it is three units long and
        // the count gives level 2.
        const qint64 level = t.sliced(0, prefix).count(u'#');
        m_blocks.append(MarkdownBlock::heading(level, t.sliced(prefix).toString()));
        return true;
    }

    void quote(QStringView t)
    {
        flushParagraph();
        qsizetype skip = 0;
        // Nested markers collapse into one level: ">> a" gives a quote of "a". Each quoted line
        // becomes a block of its own.
        while (skip < t.size() && (t[skip] == u'>' || t[skip] == u' '))
            ++skip;
        m_blocks.append(MarkdownBlock::quote(t.sliced(skip).toString()));
    }

    bool bullet(QStringView t)
    {
        // step() handles blank lines first, so t[0] exists. "**bold**" passes this quick test but
        // lacks the whitespace the pattern wants.
        if (t[0] != u'-' && t[0] != u'*' && t[0] != u'+')
            return false;
        const qsizetype prefix = bulletPrefix().prefixLength(t);
        if (prefix < 0)
            return false;
        flushParagraph();
        m_blocks.append(MarkdownBlock::bullet(t.sliced(prefix).toString()));
        return true;
    }

    bool ordered(QStringView t)
    {
        // \d is a decimal digit in any script, some outside the BMP: leave the test to the pattern
        // unless the first unit is plainly neither a digit nor a surrogate.
        if (!t[0].isDigit() && !t[0].isSurrogate())
            return false;
        const qsizetype prefix = orderedPrefix().prefixLength(t);
        if (prefix < 0)
            return false;
        flushParagraph();
        m_blocks.append(MarkdownBlock::ordered(orderedNumber(t.sliced(0, prefix)), t.sliced(prefix).toString()));
        return true;
    }

    // Keeps the bounds of the untrimmed line, so inner indentation survives: "a\n  b" becomes the
    // range 0 to 5.
    void paragraphLine(const Line &line)
    {
        if (m_paragraphStart < 0)
            m_paragraphStart = line.start;
        m_paragraphEnd = line.end;
    }

    // Each rule that appends a block calls this first; otherwise the pending paragraph would land
    // after the block that follows it.
    void flushParagraph()
    {
        if (m_paragraphStart < 0)
            return;
        m_blocks.append(MarkdownBlock::paragraph(m_text.sliced(m_paragraphStart, m_paragraphEnd - m_paragraphStart)));
        m_paragraphStart = -1;
        m_paragraphEnd = -1;
    }

    const QString &m_text;
    QList<MarkdownBlock> &m_blocks;
    qsizetype m_paragraphStart = -1;
    qsizetype m_paragraphEnd = -1;
};

} // namespace

void BlockScanner::scan(const QString &text, const Checkpoint &from, QList<MarkdownBlock> &blocks,
                        QList<Checkpoint> *checkpoints)
{
    Walker(text, blocks).run(from, checkpoints);
}

QStringList BlockScanner::splitRow(QStringView line)
{
    QStringView t = trimmed(line);
    // Only one outer pipe comes off each side, so empty cells between pipes remain: "| a || b |"
    // gives "a", "" and "b".
    if (t.startsWith(u'|'))
        t = t.sliced(1);
    if (t.endsWith(u'|'))
        t = t.chopped(1);
    QStringList cells;
    for (QStringView piece : t.split(u'|'))
        cells.append(trimmed(piece).toString());
    return cells;
}

bool BlockScanner::isTableSeparator(QStringView line)
{
    const QStringView t = trimmed(line);
    // A bare "---" passes because it starts with a dash, while ":-:" needs a pipe somewhere in the
    // line.
    if (!t.contains(u'-') || !(t.contains(u'|') || t.startsWith(u'-')))
        return false;
    for (QChar c : t) {
        if (c != u'|' && c != u'-' && c != u':' && c != u' ')
            return false;
    }
    return true;
}
