/*
 * Turns typed search text into folded terms in one left-to-right pass, then renders them as a
 * full-text MATCH expression or as plain strings to highlight. Quotes, spaces and the prefix flag
 * are settled during parsing, so the two output methods only format. Both read the same term list,
 * which keeps highlighting in step with matching.
 */
#include "searchquery.h"

#include "text/searchfolding.h"

namespace {

// Only terms with a letter or digit can match a word; "!!" alone would be an empty phrase.
bool hasWordCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString spaced(const QString &text)
{
    return text.simplified();
}

} // namespace

// Typing caf "new york" ber gives the word caf, the phrase new york, and ber with prefix set; a
// space after ber would leave prefix off.
SearchQuery SearchQuery::parse(const QString &typed)
{
    SearchQuery query;
    const QString text = SearchFolding::folded(typed);
    qsizetype i = 0;
    const auto isSpace = [&](qsizetype at) { return text.at(at).isSpace(); };
    while (i < text.size()) {
        if (isSpace(i)) {
            ++i;
            continue;
        }
        if (text.at(i) == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            // For an unclosed quote end is the text size, so i lands one past it and the loop
            // still stops.
            const qsizetype end = close < 0 ? text.size() : close;
            const QString phrase = spaced(text.mid(i + 1, end - i - 1));
            if (hasWordCharacter(phrase))
                query.m_terms.append({phrase, true, false});
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !isSpace(end) && text.at(end) != u'"')
            ++end;
        const QString word = text.mid(i, end - i);
        if (hasWordCharacter(word))
            query.m_terms.append({word, false, false});
        i = end;
    }
    // Still being typed only when nothing follows it.
    if (!query.m_terms.isEmpty() && !query.m_terms.last().phrase && !typed.isEmpty() && !typed.back().isSpace())
        query.m_terms.last().prefix = true;
    return query;
}

QString SearchQuery::matchExpression() const
{
    QStringList parts;
    for (const Term &term : m_terms) {
        QString quoted = term.text;
        quoted.replace(u'"', QStringLiteral("\"\""));
        // The star stands outside the quotes, where it is an operator rather than text: ber
        // becomes "ber"*.
        parts.append(u'"' + quoted + u'"' + (term.prefix ? QStringLiteral("*") : QString()));
    }
    return parts.join(u' ');
}

QStringList SearchQuery::needles() const
{
    QStringList needles;
    for (const Term &term : m_terms)
        needles.append(term.text);
    return needles;
}
