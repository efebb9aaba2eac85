#pragma once

#include <QString>
#include <QStringList>

// What the user typed into a search field, as terms: bare words, and phrases in double quotes
// (an unclosed quote runs to the end). Every term must match, in any order; the last bare word
// also matches as the start of a longer word, since it is usually still being typed. Terms are
// folded (SearchFolding), so matching ignores case and accents.
class SearchQuery
{
public:
    struct Term
    {
        QString text; // folded; a phrase keeps its words separated by single spaces
        bool phrase = false;
        bool prefix = false;

        bool operator==(const Term &) const = default;
    };

    static SearchQuery parse(const QString &typed);

    const QList<Term> &terms() const { return m_terms; }
    bool isEmpty() const { return m_terms.isEmpty(); }
    // The full-text MATCH expression: every term a quoted string, quotes doubled, so nothing the
    // user types is read as query syntax. Empty when there are no terms.
    QString matchExpression() const;
    // The folded texts to highlight: each term as typed.
    QStringList needles() const;

private:
    QList<Term> m_terms;
};
