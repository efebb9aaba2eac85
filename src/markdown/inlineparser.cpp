/*
 * Turns inline Markdown into rich text with code, links, bold, italic and strikethrough. scan()
 * walks the text once and lays down m_pieces in reading order; runs of emphasis markers also enter
 * m_delimiters, a list linked by index, and each "[" or "![" goes on the m_brackets stack. Link
 * and emphasis tags are decided later, by closeBracket() and processEmphasis(), which write back
 * into pieces already laid down, so pieces are only ever appended and their indexes stay valid.
 * toRichText() joins them and escapes literal text at that last step.
 */
#include "inlineparser.h"

#include "text/richtextescape.h"

#include <QHash>
#include <QUrl>
#include <algorithm>

namespace {

constexpr char32_t none = 0xFFFFFFFF; // before the start or past the end: counts as whitespace
// 32 parentheses may be open at once inside a bare destination; a 33rd makes parseLink() fail.
constexpr int maxParenthesisDepth = 32;

bool isAsciiPunctuation(char32_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool isWhitespace(char32_t c)
{
    return c == none || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'
        || QChar::category(c) == QChar::Separator_Space;
}

// QChar::isPunct leaves out ASCII symbols such as "+" and "$", so the ASCII list is asked as well.
bool isPunctuation(char32_t c)
{
    return c != none && (isAsciiPunctuation(c) || QChar::isPunct(c));
}

// Joins a surrogate pair into one code point, so delimiterRun() judges such a character by its own
// category and not by half of it.
char32_t codePointBefore(const QString &text, qsizetype pos)
{
    if (pos <= 0)
        return none;
    const QChar c = text[pos - 1];
    if (c.isLowSurrogate() && pos >= 2 && text[pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[pos - 2], c);
    return c.unicode();
}

char32_t codePointAt(const QString &text, qsizetype pos)
{
    if (pos >= text.size())
        return none;
    const QChar c = text[pos];
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    return c.unicode();
}

qsizetype runLength(const QString &text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && text[end] == text[pos])
        ++end;
    return end - pos;
}

// Must list the same characters as the cases of scan(): one missing here would be swallowed
// whenever it follows plain text.
bool isSpecial(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'`':
    case u'*':
    case u'_':
    case u'~':
    case u'[':
    case u']':
    case u'!':
        return true;
    default:
        return false;
    }
}

// Code span content: line endings become spaces, then one space comes off each end when both
// ends have one and the content is not all spaces.
QString codeContent(QStringView raw)
{
    QString content = raw.toString();
    // The pair goes first, or one CR LF line ending would become two spaces.
    content.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    content.replace(u'\r', u' ');
    content.replace(u'\n', u' ');
    const bool allSpaces = std::all_of(content.cbegin(), content.cend(), [](QChar c) { return c == u' '; });
    if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ') && !allSpaces)
        content = content.sliced(1, content.size() - 2);
    return content;
}

// Only these schemes are ever opened; anything else shows as its text.
std::optional<QString> safeHref(const QString &destination)
{
    const QUrl url(destination, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // A relative destination such as "page.html" has an empty scheme and fails both tests, so
    // closeBracket() shows its text without a tag.
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    const bool mail = scheme == u"mailto" && !url.path().isEmpty();
    if (!web && !mail)
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

// Row of openersBottom for a marker; "~" takes the last one.
int markerIndex(char16_t marker)
{
    return marker == u'*' ? 0 : marker == u'_' ? 1 : 2;
}

} // namespace

InlineParser::InlineParser(const QString &text)
    : m_text(text)
{
    // Groups the start of each backtick run by run length. Walking left to right keeps every list
    // ascending, which the binary search in closingBackticks() relies on, and spares unclosed runs
    // a scan to the end of the text.
    for (qsizetype pos = m_text.indexOf(u'`'); pos >= 0;) {
        const qsizetype length = runLength(m_text, pos);
        m_backtickRuns[length].append(pos);
        pos = m_text.indexOf(u'`', pos + length);
    }
}

// Writes each piece in a fixed order: ready markup, closing tags, escaped literal, ready markup,
// opening tags. Closes come ahead of opens because one run can end an emphasis and start the next.
// scan() adds to m_pieces and nothing here empties them, so call this once per parser.
QString InlineParser::toRichText()
{
    scan();
    QString out;
    out.reserve(m_text.size() + m_text.size() / 4);
    // Whether each open emphasis tag was written; emphasis pairs nest, so a close is the last open's.
    QList<bool> open;
    int depth = 0;
    const auto delimiters = [](const Emphasis &e) { return QString(e.use, QChar(e.marker)); };
    for (const Piece &piece : std::as_const(m_pieces)) {
        out += piece.before;
        for (const Emphasis &e : piece.closes) {
            // A pair beyond the depth limit shows its own markers at both ends; the popped flag
            // makes the closing side follow what the opening side did.
            const bool written = !open.isEmpty() && open.takeLast();
            if (written) {
                --depth;
                out += QStringLiteral("</%1>").arg(QLatin1Char(e.tag));
            } else {
                out += delimiters(e);
            }
        }
        RichTextEscape::append(out, piece.literal);
        out += piece.after;
        for (const Emphasis &e : piece.opens) {
            const bool written = depth < maxEmphasisDepth;
            open.append(written);
            if (written) {
                ++depth;
                out += QStringLiteral("<%1>").arg(QLatin1Char(e.tag));
            } else {
                out += delimiters(e);
            }
        }
    }
    return out;
}

void InlineParser::scan()
{
    qsizetype pos = 0;
    while (pos < m_text.size()) {
        switch (m_text[pos].unicode()) {
        case u'\\':
            pos = backslash(pos);
            break;
        case u'`':
            pos = codeSpan(pos);
            break;
        case u'*':
        case u'_':
        case u'~':
            pos = delimiterRun(pos);
            break;
        case u'[':
            // m_top is kept as the bracket's floor: if this becomes a link, only delimiters added
            // after it are paired inside.
            m_brackets.append({m_pieces.size(), m_top, false});
            m_pieces.append({{}, QStringLiteral("["), {}});
            m_textPiece = -1;
            ++pos;
            break;
        case u'!':
            if (pos + 1 < m_text.size() && m_text[pos + 1] == u'[') {
                m_brackets.append({m_pieces.size(), m_top, true});
                m_pieces.append({{}, QStringLiteral("!["), {}});
                m_textPiece = -1;
                pos += 2;
            } else {
                appendText(QStringView(m_text).sliced(pos, 1));
                ++pos;
            }
            break;
        case u']':
            pos = closeBracket(pos);
            break;
        default: {
            qsizetype end = pos + 1;
            while (end < m_text.size() && !isSpecial(m_text[end]))
                ++end;
            appendText(QStringView(m_text).sliced(pos, end - pos));
            pos = end;
        }
        }
    }
    // Pairs what is left outside links and images; delimiters inside them were settled when their
    // bracket closed.
    processEmphasis(-1);
}

// Joins neighbouring stretches of text into one piece. Code that appends another kind of piece
// must reset m_textPiece to -1, or later text would land in the older piece and show ahead of the
// newer one.
void InlineParser::appendText(QStringView text)
{
    if (m_textPiece < 0) {
        m_textPiece = m_pieces.size();
        m_pieces.append(Piece());
    }
    m_pieces[m_textPiece].literal += text;
}

qsizetype InlineParser::backslash(qsizetype pos)
{
    const char32_t next = codePointAt(m_text, pos + 1);
    if (next != none && isAsciiPunctuation(next)) {
        appendText(QStringView(m_text).sliced(pos + 1, 1));
        return pos + 2;
    }
    if (next == u'\n') { // a hard line break; the line feed is kept anyway
        appendText(u"\n");
        return pos + 2;
    }
    appendText(u"\\");
    return pos + 1;
}

qsizetype InlineParser::codeSpan(qsizetype pos)
{
    const qsizetype length = runLength(m_text, pos);
    const qsizetype contentStart = pos + length;
    const qsizetype closer = closingBackticks(contentStart, length);
    // An unclosed run becomes text as a whole. In "``a`" the first two backticks find no run of
    // two, and the last one is then tried as an opener of its own.
    if (closer < 0) {
        appendText(QStringView(m_text).sliced(pos, length));
        return contentStart;
    }
    m_pieces.append({QStringLiteral("<code>"),
                     codeContent(QStringView(m_text).sliced(contentStart, closer - contentStart)),
                     QStringLiteral("</code>")});
    m_textPiece = -1;
    return closer + length;
}

// The next backtick string of exactly this length starting at or after `after`, or -1.
qsizetype InlineParser::closingBackticks(qsizetype after, qsizetype length) const
{
    const auto runs = m_backtickRuns.constFind(length);
    if (runs == m_backtickRuns.constEnd())
        return -1;
    const auto next = std::lower_bound(runs->cbegin(), runs->cend(), after);
    return next == runs->cend() ? -1 : *next;
}

qsizetype InlineParser::delimiterRun(qsizetype pos)
{
    const char16_t marker = m_text[pos].unicode();
    const qsizetype length = runLength(m_text, pos);
    const QStringView run = QStringView(m_text).sliced(pos, length);
    if (marker == u'~' && length != 2) {
        appendText(run);
        return pos + length;
    }
    const char32_t before = codePointBefore(m_text, pos);
    const char32_t after = codePointAt(m_text, pos + length);
    // In "a *b* c" the first run has a space before it and a letter after it, so it can only open;
    // the second is the reverse and can only close.
    const bool leftFlanking
        = !isWhitespace(after) && (!isPunctuation(after) || isWhitespace(before) || isPunctuation(before));
    const bool rightFlanking
        = !isWhitespace(before) && (!isPunctuation(before) || isWhitespace(after) || isPunctuation(after));
    bool canOpen = leftFlanking;
    bool canClose = rightFlanking;
    // Underscores inside a word do nothing: in "snake_case" letters stand on both sides, so both
    // flags turn false, while "*" there could open or close.
    if (marker == u'_') {
        canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
        canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
    }
    const qsizetype piece = m_pieces.size();
    // The markers start out as literal text; processEmphasis() takes off just those it pairs, so
    // unmatched ones show as typed.
    m_pieces.append({{}, run.toString(), {}});
    m_textPiece = -1;
    if (canOpen || canClose) {
        // New entries go to the end and link behind m_top, so indexes rise along the list and can
        // be compared as positions.
        const int index = int(m_delimiters.size());
        m_delimiters.append({piece, marker, int(length), int(length), canOpen, canClose, m_top, -1});
        if (m_top >= 0)
            m_delimiters[m_top].next = index;
        m_top = index;
    }
    return pos + length;
}

qsizetype InlineParser::closeBracket(qsizetype pos)
{
    if (m_brackets.isEmpty()) {
        appendText(u"]");
        return pos + 1;
    }
    const Bracket bracket = m_brackets.takeLast();
    // After the pop, the size is this bracket's own index. In "[a [b](u) c](v)" the inner link,
    // index 1, sets m_inactiveBelow to 1, so the outer bracket, index 0, is refused, as links do
    // not nest. The min() then lowers the limit so that a bracket pushed later at a freed index
    // works again.
    const bool active = m_brackets.size() < m_inactiveBelow ? false : true;
    m_inactiveBelow = std::min(m_inactiveBelow, m_brackets.size());
    const Link link = active ? parseLink(pos + 1) : Link {{}, -1};
    if (link.end < 0) {
        appendText(u"]");
        return pos + 1;
    }
    // Must run before the link is finished, so that no emphasis pair straddles its edge.
    processEmphasis(bracket.bottom);
    // This reference must not be used after the append below, which may move the pieces in memory.
    Piece &opener = m_pieces[bracket.piece];
    opener.literal.clear();
    Piece closer;
    const std::optional<QString> href = bracket.image ? std::nullopt : safeHref(link.destination);
    if (href) {
        opener.after = QStringLiteral("<a href=\"") + RichTextEscape::escaped(*href) + QStringLiteral("\">");
        closer.before = QStringLiteral("</a>");
    }
    m_pieces.append(closer);
    m_textPiece = -1;
    if (!bracket.image)
        m_inactiveBelow = m_brackets.size();
    return link.end;
}

// An inline link's "(destination "title")" starting at pos; end is -1 when there is none.
InlineParser::Link InlineParser::parseLink(qsizetype pos) const
{
    const QString &t = m_text;
    const qsizetype n = t.size();
    const auto skipSpace = [&](qsizetype p) {
        while (p < n && (t[p] == u' ' || t[p] == u'\t' || t[p] == u'\n' || t[p] == u'\r'))
            ++p;
        return p;
    };
    const Link failed {{}, -1};
    if (pos >= n || t[pos] != u'(')
        return failed;
    qsizetype p = skipSpace(pos + 1);
    QString destination;
    // The "<...>" form may hold spaces and unbalanced parentheses, but no line feed and no
    // unescaped "<".
    if (p < n && t[p] == u'<') {
        for (++p;; ++p) {
            if (p >= n || t[p] == u'\n' || t[p] == u'<')
                return failed;
            if (t[p] == u'>')
                break;
            if (t[p] == u'\\' && p + 1 < n && isAsciiPunctuation(t[p + 1].unicode()))
                ++p;
            destination += t[p];
        }
        ++p;
    } else {
        int depth = 0;
        for (; p < n; ++p) {
            const char16_t c = t[p].unicode();
            if (c <= 0x20 || c == 0x7F)
                break;
            if (c == u'\\' && p + 1 < n && isAsciiPunctuation(t[p + 1].unicode())) {
                destination += t[++p];
                continue;
            }
            // Deeper nesting is no destination; the bound keeps a run of "](" from being rescanned.
            if (c == u'(' && ++depth > maxParenthesisDepth)
                return failed;
            // Balanced parentheses belong to the destination: "(a(b)c)" gives "a(b)c". The ")" met
            // at depth 0 ends it and leaves depth at -1, so the check after the loop catches just
            // unclosed ones.
            if (c == u')' && depth-- == 0)
                break;
            destination += t[p];
        }
        if (depth > 0)
            return failed;
    }
    const qsizetype afterDestination = p;
    p = skipSpace(p);
    // A title needs whitespace before it. It must be well formed for the link to count, but its
    // text is not kept.
    if (p < n && p > afterDestination && (t[p] == u'"' || t[p] == u'\'' || t[p] == u'(')) {
        const char16_t close = t[p] == u'(' ? u')' : t[p].unicode();
        for (++p;; ++p) {
            if (p >= n || (close == u')' && t[p] == u'('))
                return failed;
            if (t[p] == close)
                break;
            if (t[p] == u'\\' && p + 1 < n && isAsciiPunctuation(t[p + 1].unicode()))
                ++p;
        }
        p = skipSpace(p + 1);
    }
    if (p >= n || t[p] != u')')
        return failed;
    return {destination, p + 1};
}

// Pairs the delimiters above index bottom: goes left to right over the closers and looks back from
// each for the nearest opener that fits. A bottom of -1 takes the whole list.
void InlineParser::processEmphasis(int bottom)
{
    // How far back the search has already failed, per kind of closer. Whether an opener fits
    // depends on the closer's marker, its canOpen and its length modulo 3, hence 3 * 2 * 3 = 18
    // entries. Without them, many unmatched runs would be searched again and again.
    int openersBottom[3][2][3];
    std::fill(&openersBottom[0][0][0], &openersBottom[0][0][0] + 18, bottom);
    int current = firstDelimiterAbove(bottom);
    while (current != -1) {
        Delimiter &closer = m_delimiters[current];
        if (!closer.canClose) {
            current = closer.next;
            continue;
        }
        int &floor = openersBottom[markerIndex(closer.marker)][closer.canOpen][closer.originalCount % 3];
        int opener = closer.previous;
        for (; opener > bottom && opener > floor; opener = m_delimiters[opener].previous) {
            const Delimiter &o = m_delimiters[opener];
            if (o.marker != closer.marker || !o.canOpen)
                continue;
            // In "*a**b*" the middle run can open and close, and 1 + 2 is a multiple of 3, so it
            // pairs with neither neighbour; the outer two pair and "**" stays text. Original
            // lengths count here, not what earlier pairs left over.
            const bool oddMatch = closer.marker != u'~' && (o.canClose || closer.canOpen)
                && (o.originalCount + closer.originalCount) % 3 == 0
                && !(o.originalCount % 3 == 0 && closer.originalCount % 3 == 0);
            if (!oddMatch)
                break;
        }
        if (opener <= bottom || opener <= floor) {
            floor = closer.previous;
            const int next = closer.next;
            // A failed closer that can also open stays in the list, since a later run may pair
            // with it.
            if (!closer.canOpen)
                removeDelimiter(current);
            current = next;
            continue;
        }
        Delimiter &o = m_delimiters[opener];
        // "***a***" takes two markers from each side first, then one. Prepending to opens and
        // appending to closes puts the later pair outside: <i><b>a</b></i>. With markers left, the
        // closer stays current and searches again.
        const int use = closer.marker == u'~' ? 2 : (closer.count >= 2 && o.count >= 2 ? 2 : 1);
        const Emphasis emphasis {closer.marker == u'~' ? 's' : use == 2 ? 'b' : 'i', closer.marker, use};
        o.count -= use;
        closer.count -= use;
        m_pieces[o.piece].literal.chop(use);
        m_pieces[o.piece].opens.prepend(emphasis);
        m_pieces[closer.piece].literal.remove(0, use);
        m_pieces[closer.piece].closes.append(emphasis);
        // Delimiters in between are dropped, or a later pair could cross this one; their
        // characters remain as text.
        for (int between = o.next; between != current;) {
            const int next = m_delimiters[between].next;
            removeDelimiter(between);
            between = next;
        }
        if (o.count == 0)
            removeDelimiter(opener);
        if (closer.count == 0) {
            const int next = closer.next;
            removeDelimiter(current);
            current = next;
        }
    }
    while (m_top > bottom)
        removeDelimiter(m_top);
}

// Unlinks the entry but leaves it in m_delimiters, so other indexes and the references held by
// processEmphasis() stay valid.
void InlineParser::removeDelimiter(int index)
{
    Delimiter &d = m_delimiters[index];
    if (d.previous >= 0)
        m_delimiters[d.previous].next = d.next;
    if (d.next >= 0)
        m_delimiters[d.next].previous = d.previous;
    else
        m_top = d.previous;
}

int InlineParser::firstDelimiterAbove(int bottom) const
{
    int d = m_top;
    if (d <= bottom)
        return -1;
    while (m_delimiters[d].previous > bottom)
        d = m_delimiters[d].previous;
    return d;
}
