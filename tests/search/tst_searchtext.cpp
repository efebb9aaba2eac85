/*
 * Tests the text handling beneath the search. SearchFolding reduces text to a plain form without
 * case, accents or ligatures, and finds needles in that form while reporting ranges in the
 * original. SearchQuery splits typed text into folded terms and writes them as an FTS5 match
 * expression. Folding can change the length of a text, so the range cases are chosen where offsets
 * before and after folding differ.
 */
#include "search/searchquery.h"
#include "text/searchfolding.h"

#include <QTest>

using Ranges = QList<std::pair<qsizetype, qsizetype>>;
// Lets QVariant hold the type, which the data tables need. The alias above is required because the
// comma inside the pair type would split the macro's argument in two.
Q_DECLARE_METATYPE(Ranges)
Q_DECLARE_METATYPE(QList<SearchQuery::Term>)

// Folding for search, its map back onto the shown text, and how typed text becomes terms.
class SearchTextTest : public QObject
{
    Q_OBJECT

private slots:
    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "HeLLo"
                              << "hello";
        QTest::newRow("precomposed accents") << "Crème Brûlée"
                                             << "creme brulee";
        // The accent is a character of its own here and disappears, so six units become five. The
        // ligature below goes the other way, one unit becoming two.
        QTest::newRow("combining accents") << "Cre\u0300me"
                                           << "creme";
        QTest::newRow("ligature") << "\uFB01le"
                                  << "file";
        QTest::newRow("full width") << "\uFF2D\uFF29\uFF2C\uFF2B"
                                    << "milk";
        // The last letter becomes σ and not the word-final ς, so a word matches the same way
        // wherever its sigma stands.
        QTest::newRow("greek final sigma") << "ΣΟΦΟΣ"
                                           << "σοφοσ";
        // The emoji is a surrogate pair, two units that have to stay together.
        QTest::newRow("outside the BMP kept") << "a\U0001F600b"
                                              << "a\U0001F600b";
        QTest::newRow("cyrillic accent") << "Зелёный"
                                         << "зеленыи";
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(SearchFolding::folded(text), folded);
        // The mapped form is the same text, unit for unit.
        QCOMPARE(SearchFolding::mapped(text).text, folded);
    }

    void occurrencesMapBackOntoTheOriginal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("needles");
        QTest::addColumn<bool>("atWordStart");
        QTest::addColumn<Ranges>("ranges");
        // Ranges are start and end in units of the original text, the end not included: "café"
        // takes units 3 to 6.
        QTest::newRow("accented word") << "Un café noir" << QStringList {"cafe"} << false << Ranges {{3, 7}};
        // The needle has four letters but the range five units, so a highlight doesn't cut the
        // accent off its letter.
        QTest::newRow("combining mark kept with its letter")
            << "cafe\u0301!" << QStringList {"cafe"} << false << Ranges {{0, 5}};
        QTest::newRow("ligature expands") << "a \uFB01le" << QStringList {"file"} << false << Ranges {{2, 5}};
        // "i" is only the second half of the single ligature character, which can't be split, so
        // the range covers all of it.
        QTest::newRow("inside a ligature covers it") << "\uFB01" << QStringList {"i"} << false << Ranges {{0, 1}};
        // "ab" matches at 3 to 5 and 5 to 7, "ba" at 4 to 6; together they give one range from 3
        // to 7.
        QTest::newRow("several, overlaps merged")
            << "ab abab" << QStringList {"ab", "ba"} << false << Ranges {{0, 2}, {3, 7}};
        // The "cat" at the end of "concat", units 7 to 10, is skipped because it doesn't start a
        // word.
        QTest::newRow("word starts only")
            << "cat concat Cat" << QStringList {"cat"} << true << Ranges {{0, 3}, {11, 14}};
        QTest::newRow("blank needle ignored") << "a b" << QStringList {" "} << false << Ranges {};
        // The emoji counts as two units and the space as one, so the word starts at 3.
        QTest::newRow("after an emoji") << "\U0001F600 Été" << QStringList {"ete"} << false << Ranges {{3, 6}};
    }
    void occurrencesMapBackOntoTheOriginal()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, needles);
        QFETCH(bool, atWordStart);
        QFETCH(Ranges, ranges);
        QCOMPARE(SearchFolding::occurrences(text, needles, atWordStart), ranges);
    }

    void queries_data()
    {
        using Term = SearchQuery::Term;
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<Term>>("terms");
        QTest::addColumn<QString>("expression");
        // A term is its folded text, whether it was quoted, and whether it is a last word still
        // being typed. Only the latter gets the * that makes FTS5 match a prefix.
        QTest::newRow("words, last still typed")
            << "Crème brû" << QList<Term> {{"creme", false, false}, {"bru", false, true}} << "\"creme\" \"bru\"*";
        QTest::newRow("a finished word") << "milk " << QList<Term> {{"milk", false, false}} << "\"milk\"";
        // Runs of spaces inside a phrase shrink to one. Terms side by side in the expression all
        // have to match.
        QTest::newRow("phrase") << "\"Hello   World\" now"
                                << QList<Term> {{"hello world", true, false}, {"now", false, true}}
                                << "\"hello world\" \"now\"*";
        QTest::newRow("unclosed phrase runs to the end")
            << "say \"good bye" << QList<Term> {{"say", false, false}, {"good bye", true, false}}
            << "\"say\" \"good bye\"";
        // The quotes around each term are what keeps FTS5 from reading OR, NEAR or a minus as
        // syntax.
        QTest::newRow("query syntax is only words") << "a OR b NEAR(c) -d"
                                                    << QList<Term> {{"a", false, false},
                                                                    {"or", false, false},
                                                                    {"b", false, false},
                                                                    {"near(c)", false, false},
                                                                    {"-d", false, true}}
                                                    << "\"a\" \"or\" \"b\" \"near(c)\" \"-d\"*";
        // The quote ends the word "it" and opens a phrase that runs to the end, so "s" is a phrase
        // and gets no prefix match.
        QTest::newRow("quote inside a word closes nothing it should not")
            << "it\"s" << QList<Term> {{"it", false, false}, {"s", true, false}} << "\"it\" \"s\"";
        // Neither the marks nor the empty pair of quotes yields a term, and the expression is then
        // empty.
        QTest::newRow("no word characters") << "* \"\" !!" << QList<Term> {} << "";
        QTest::newRow("blank") << "   " << QList<Term> {} << "";
    }
    void queries()
    {
        QFETCH(QString, typed);
        QFETCH(QList<SearchQuery::Term>, terms);
        QFETCH(QString, expression);
        const SearchQuery query = SearchQuery::parse(typed);
        QCOMPARE(query.terms(), terms);
        QCOMPARE(query.matchExpression(), expression);
    }
};

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"
