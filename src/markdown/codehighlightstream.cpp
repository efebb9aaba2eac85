#include "codehighlightstream.h"

#include "syntaxhighlighter.h"

namespace {

// Whether a word or number attempt may read through this character. Only whitespace and ASCII
// outside letters, digits, "_" and "." stop it for sure; anything else counts as word, so the
// rule never misses a character ICU treats as one (marks, format characters, other scripts).
bool mayContinueWord(QChar c)
{
    if (c.unicode() >= 0x80)
        return !c.isSpace();
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// Start of the run of word characters that ends the text.
qsizetype trailingWordStart(const QString &code)
{
    qsizetype start = code.size();
    while (start > 0 && mayContinueWord(code[start - 1]))
        --start;
    return start;
}

bool isLineTerminator(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

qsizetype lastLineStart(const QString &code)
{
    qsizetype start = code.size();
    while (start > 0 && !isLineTerminator(code[start - 1]))
        --start;
    return start;
}

} // namespace

HighlightedCode CodeHighlightStream::update(const QString &code, const std::optional<QString> &language)
{
    const bool grows = m_primed && language == m_language && code.startsWith(m_code);
    const qsizetype previousLength = grows ? m_code.size() : -1;
    if (!grows) {
        m_language = language;
        m_passes = SyntaxHighlighter::passes(language ? std::optional<QString>(language->toLower()) : std::nullopt);
        m_matches = QList<QList<IcuRegex::Match>>(m_passes.size());
    }
    for (qsizetype pass = 0; pass < m_passes.size(); ++pass)
        rescan(pass, code, previousLength);
    m_code = code;
    m_primed = true;

    HighlightedCode result {code, {{0, code.size(), CodeColor::base}}};
    for (qsizetype pass = 0; pass < m_passes.size(); ++pass) {
        for (const IcuRegex::Match &match : std::as_const(m_matches[pass]))
            result.spans.append({match.start, match.length, m_passes[pass].color});
    }
    return result;
}

void CodeHighlightStream::clear()
{
    m_primed = false;
    m_code.clear();
    m_passes.clear();
    m_matches.clear();
}

// Keeps the matches found by attempts that never read past the previous end, then searches on
// from the first position whose attempt might have. previousLength is -1 for a fresh text.
void CodeHighlightStream::rescan(qsizetype pass, const QString &code, qsizetype previousLength)
{
    QList<IcuRegex::Match> &matches = m_matches[pass];
    qsizetype from = 0;
    if (previousLength < 0) {
        matches.clear();
    } else {
        qsizetype floor = 0; // attempts from here on may have read the previous end
        switch (m_passes[pass].reach) {
        case HighlightPass::Reach::word:
            floor = trailingWordStart(m_code);
            break;
        case HighlightPass::Reach::line:
            floor = lastLineStart(m_code);
            break;
        case HighlightPass::Reach::delimited:
            // An attempt that ran to the end without its closing delimiter leaves no match after
            // it, so every match found was closed before the end.
            floor = previousLength;
            break;
        }
        while (!matches.isEmpty()
               && (matches.last().start >= floor || matches.last().start + matches.last().length >= previousLength)) {
            matches.removeLast();
        }
        from = matches.isEmpty() ? 0 : matches.last().start + matches.last().length;
        if (m_passes[pass].reach == HighlightPass::Reach::delimited) {
            // Only an attempt at an opener can have run on to the end.
            const qsizetype opener = m_code.indexOf(m_passes[pass].opener, from);
            from = opener < 0 ? previousLength : opener;
        } else {
            from = std::max(from, floor);
        }
    }
    matches += IcuRegex::cached(m_passes[pass].pattern).matches(code, from);
}
