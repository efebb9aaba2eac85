/*
 * Compares the code highlighter with hand-written colourings, word counts, memo sizes and a round
 * trip through rich text. letters() turns a result's spans into one letter per UTF-16 unit, the
 * common form for the expected rows and for the colours read back from a QTextDocument. The last
 * two tests take highlightedUncached() as the reference and require a CodeHighlightStream to give
 * an equal result after each change of its text. The memo behind highlighted() belongs to the
 * whole process, so entries made by earlier tests are still there in later ones.
 */
#include "markdown/codehighlightstream.h"
#include "markdown/codepalette.h"
#include "markdown/coderichtext.h"
#include "markdown/languageprofile.h"
#include "markdown/syntaxhighlighter.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// One letter per UTF-16 unit: b(ase) k(eyword) t(ype) n(umber) s(tring) c(omment).
QString letters(const HighlightedCode &code)
{
    // A unit that no span covers keeps the '?', which no expected string contains, so a gap shows
    // up as a mismatch.
    QString out(code.code.size(), u'?');
    // Spans are painted in list order and a later one overwrites an earlier one: for "let x = 1"
    // the base span gives bbbbbbbbb, then the keyword and the number turn it into kkkbbbbbn. The
    // colour's value is the index into the letters, so their order must follow the enum's.
    for (const HighlightSpan &span : code.spans)
        out.replace(span.start, span.length, QString(span.length, QLatin1Char("bktnsc"[int(span.color)])));
    return out;
}

const std::optional<QString> none = std::nullopt;
std::optional<QString> lang(const char *name)
{
    return QString::fromUtf8(name);
}
} // namespace

class TestSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void firstSpanCoversTheWholeText();
    void aliasesAndWordLists_data();
    void aliasesAndWordLists();
    void memoKeyKeepsCaseAndEmptiesAtLimit();
    void richTextKeepsTheCodeAndItsColours_data();
    void richTextKeepsTheCodeAndItsColours();
    void streamMatchesFullHighlightingForEveryPrefix();
    void streamMatchesFullHighlightingForRandomCode();
};

// Expected strings are as long as the code in UTF-16 units. The rows also pin which pass wins
// where two overlap: strings paint over words and numbers, and comments paint over strings.
void TestSyntaxHighlighter::colours_data()
{
    QTest::addColumn<std::optional<QString>>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("swift keyword and number") << lang("swift") << "let x = 1"
                                              << "kkkbbbbbn";
    QTest::newRow("profile looked up lower-cased") << lang("SWIFT") << "let x = 1"
                                                   << "kkkbbbbbn";
    QTest::newRow("no language colours no words") << none << "let x = 1"
                                                  << "bbbbbbbbn";
    QTest::newRow("unknown language is generic") << lang("cobol") << "`a` # h"
                                                 << "sssbccc";
    QTest::newRow("json words strings numbers") << lang("json") << "{\"a\": true, 'b': null, 2} // x"
                                                << "bsssbbkkkkbbsssbbkkkkbbnbbbbbb";
    QTest::newRow("python: string then hash comment") << lang("python") << "url = \"a//b\" # note"
                                                      << "bbbbbbssssssbcccccc";
    // The comment pass does not look at strings: the // at index 8 starts a comment that runs to
    // the end of the line, leaving only the quote and the a before it in string colour.
    QTest::newRow("swift: slash comment inside the string") << lang("swift") << "url = \"a//b\" # note"
                                                            << "bbbbbbssccccccccccc";
    QTest::newRow("generic: both comment passes") << none << "url = \"a//b\" # note"
                                                  << "bbbbbbssccccccccccc";
    // A number must be a whole word, so 0x1F, 1e10 and x1 stay base because of their letters,
    // while 1_000 and 3.14 match in full. In "3." only the digit matches, since the point needs a
    // digit after it.
    QTest::newRow("number shapes") << lang("text") << "0x1F 1e10 x1 1_000 3.14 3."
                                   << "bbbbbbbbbbbbbnnnnnbnnnnbnb";
    QTest::newRow("unicode digit is a number") << none << "\u0663 a"
                                               << "nbb";
    QTest::newRow("keyword inside a string takes string colour") << lang("swift") << "\"String let 1\""
                                                                 << "ssssssssssssss";
    QTest::newRow("whole words only") << lang("swift") << "init initial in"
                                      << "kkkkbbbbbbbbbkk";
    QTest::newRow("word in a comment takes comment colour") << lang("swift") << "// let"
                                                            << "cccccc";
    QTest::newRow("type colour") << lang("swift") << "String"
                                 << "tttttt";
    QTest::newRow("escaped quote stays in the string") << none << "\"a\\\"b\" c"
                                                       << "ssssssbb";
    QTest::newRow("string spans lines") << none << "'a\nb'"
                                        << "sssss";
    QTest::newRow("line comment ends at the line") << none << "# a\nb"
                                                   << "cccbb";
    QTest::newRow("block comment spans lines") << lang("go") << "/* a\n b */ x"
                                               << "ccccccccccbb";
    QTest::newRow("unterminated block comment") << lang("go") << "/* a"
                                                << "bbbb";
    // The string runs from the apostrophe at index 5 to the quote at index 12; the comment then
    // takes back units 5 and 6. The last quote has no partner, so y and that quote stay base.
    QTest::newRow("quote in a comment starts a string") << none << "// it's\nx = 'y'"
                                                        << "cccccccssssssbb";
    QTest::newRow("backticks only where the profile says") << lang("swift") << "`a`"
                                                           << "bbb";
    QTest::newRow("js backticks") << lang("ts") << "`a ${b}`"
                                  << "ssssssss";
    QTest::newRow("hash not a comment in swift") << lang("swift") << "#if"
                                                 << "bkk";
    // U+200B counts as part of the word, so the word here is longer than let and is no keyword.
    QTest::newRow("format character joins words") << lang("swift") << "let\u200b x"
                                                  << "bbbbbb";
    QTest::newRow("combining mark joins words") << lang("swift") << "let\u0301 x"
                                                << "bbbbbb";
    QTest::newRow("empty code") << lang("swift") << ""
                                << "";
}

void TestSyntaxHighlighter::colours()
{
    QFETCH(std::optional<QString>, language);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    const HighlightedCode result = SyntaxHighlighter::highlightedUncached(code, language);
    QCOMPARE(result.code, code);
    QCOMPARE(letters(result), expected);
    QCOMPARE(SyntaxHighlighter::highlighted(code, language), result);
}

void TestSyntaxHighlighter::firstSpanCoversTheWholeText()
{
    const QString code = QStringLiteral("let s = \"x\" // c");
    const HighlightedCode result = SyntaxHighlighter::highlightedUncached(code, lang("swift"));
    QVERIFY(!result.spans.isEmpty());
    // The base span comes first and covers all 16 units, so the more specific spans after it can
    // overwrite it.
    QCOMPARE(result.spans.first(), (HighlightSpan {0, code.size(), CodeColor::base}));
    QCOMPARE(result.spans.last().color, CodeColor::comment);
}

void TestSyntaxHighlighter::aliasesAndWordLists_data()
{
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("passes"); // slash, hash, backtick as s/h/b or -

    QTest::newRow("swift") << QStringList {"swift"} << 36 << 10 << "s--";
    QTest::newRow("python") << QStringList {"python", "py"} << 30 << 0 << "-h-";
    QTest::newRow("javascript") << QStringList {"javascript", "js", "typescript", "ts", "jsx", "tsx"} << 34 << 0
                                << "s-b";
    QTest::newRow("go") << QStringList {"go", "golang"} << 23 << 7 << "s-b";
    QTest::newRow("rust") << QStringList {"rust", "rs"} << 23 << 10 << "s--";
    QTest::newRow("bash") << QStringList {"bash", "sh", "shell", "zsh"} << 17 << 0 << "-h-";
    QTest::newRow("json") << QStringList {"json"} << 3 << 0 << "---";
    QTest::newRow("java") << QStringList {"java", "kotlin", "kt", "c", "cpp", "c++", "csharp", "cs"} << 30 << 7
                          << "s--";
    // profile() matches names exactly: "Swift" with a capital finds nothing here, though the
    // highlighter finds "SWIFT" by lower-casing the name first.
    QTest::newRow("generic") << QStringList {"", "Swift", "pyth", "c#"} << 0 << 0 << "shb";
}

void TestSyntaxHighlighter::aliasesAndWordLists()
{
    QFETCH(QStringList, aliases);
    QFETCH(int, keywords);
    QFETCH(int, types);
    QFETCH(QString, passes);
    for (const QString &alias : aliases) {
        const LanguageProfile p = LanguageProfile::profile(alias);
        QCOMPARE(p.keywords.size(), keywords);
        QCOMPARE(p.types.size(), types);
        // 36 words joined by single spaces hold 35 spaces; a word with a space inside would raise
        // the count. max keeps the empty list at 0 instead of -1.
        QCOMPARE(p.keywords.join(u' ').count(u' '), std::max(keywords - 1, 0)); // no empty words
        const QString got = QString(p.slashComments ? u's' : u'-') + (p.hashComments ? u'h' : u'-')
            + (p.backtickStrings ? u'b' : u'-');
        QCOMPARE(got, passes);
    }
    QCOMPARE(LanguageProfile::profile(std::nullopt), LanguageProfile::profile(QStringLiteral("unknown")));
    // Stored order: the shorter "in" comes before "init" and "internal".
    const QStringList swift = LanguageProfile::profile(QStringLiteral("swift")).keywords;
    QVERIFY(swift.indexOf("in") < swift.indexOf("init"));
    QCOMPARE(swift.first(), "func");
    QCOMPARE(swift.last(), "is");
}

void TestSyntaxHighlighter::memoKeyKeepsCaseAndEmptiesAtLimit()
{
    const QString code = QStringLiteral("let memo = 1");
    const qsizetype before = SyntaxHighlighter::cacheSize();
    const HighlightedCode lower = SyntaxHighlighter::highlighted(code, lang("swift"));
    const HighlightedCode upper = SyntaxHighlighter::highlighted(code, lang("Swift"));
    QCOMPARE(letters(lower), letters(upper));
    QCOMPARE(SyntaxHighlighter::cacheSize(), before + 2);
    SyntaxHighlighter::highlighted(code, lang("swift"));
    SyntaxHighlighter::highlighted(code, none); // the empty language is its own key
    QCOMPARE(SyntaxHighlighter::cacheSize(), before + 3);

    for (int i = 0; SyntaxHighlighter::cacheSize() < SyntaxHighlighter::cacheLimit; ++i)
        SyntaxHighlighter::highlighted(QString::number(i), none);
    // A hit at the limit must leave the memo alone; only a new key empties it, after which the new
    // entry is the only one.
    SyntaxHighlighter::highlighted(code, lang("swift"));
    QCOMPARE(SyntaxHighlighter::cacheSize(), SyntaxHighlighter::cacheLimit);
    SyntaxHighlighter::highlighted(QStringLiteral("new pair"), none);
    QCOMPARE(SyntaxHighlighter::cacheSize(), 1);
}

void TestSyntaxHighlighter::richTextKeepsTheCodeAndItsColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestSyntaxHighlighter::richTextKeepsTheCodeAndItsColours()
{
    QFETCH(bool, dark);
    // Holds what HTML parsing tends to lose or change: leading and trailing line feeds, runs of
    // spaces, a tab, tags and an entity.
    const QString code = QStringLiteral("\n  <b>&amp;</b> 'q' \"x\"\n\tlet   a = 1 // <i>\n");
    const HighlightedCode highlighted = SyntaxHighlighter::highlightedUncached(code, lang("swift"));
    QTextDocument document;
    document.setHtml(CodeRichText::toRichText(highlighted, dark));
    QCOMPARE(document.toPlainText(), code);

    const QString expected = letters(highlighted);
    QString seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString name = fragment.charFormat().foreground().color().name();
            QChar letter = u'?';
            // Tries the six palette colours of this theme to turn the colour back into its letter.
            // A colour outside the palette leaves '?' and fails the comparison.
            for (int role = 0; role < 6; ++role) {
                if (CodePalette::color(CodeColor(role), dark) == name)
                    letter = QLatin1Char("bktnsc"[role]);
            }
            seen += QString(fragment.length(), letter);
        }
        // seen.size() is the index of the line feed at this point; copying its letter keeps the
        // later indexes in step with expected.
        if (block.next().isValid())
            seen += expected.at(seen.size()); // the line feed between blocks carries no format
    }
    QCOMPARE(seen, expected);
}

namespace {
// These five differ in their comment and backtick passes: s--, -h-, s-b, --- and shb in the
// notation of the alias table. none is defined earlier in this file, so it is initialised before
// this list.
const QList<std::optional<QString>> streamLanguages = {lang("swift"), lang("py"), lang("ts"), lang("json"), none};

bool sameAsFull(CodeHighlightStream &stream, const QString &code, const std::optional<QString> &language)
{
    return stream.update(code, language) == SyntaxHighlighter::highlightedUncached(code, language);
}
} // namespace

void TestSyntaxHighlighter::streamMatchesFullHighlightingForEveryPrefix()
{
    const QStringList codes = {
        QStringLiteral(
            "let init = initial + 3.14 // in\n/* block\n * \"x\" */ var s = \"a\\\"b\" + 'c' + `t ${1_000}`\n"
            "# hash 'open\nx = 0x1F 1e10 3. in\u0301 let\u200b done"),
        QStringLiteral("'a\\\n'b' \"unterminated \\\" still\n/* never closed\n// 'q' \"w\"\r\nend 42"),
    };
    for (const std::optional<QString> &language : streamLanguages) {
        for (const QString &code : codes) {
            CodeHighlightStream stream;
            for (qsizetype n = 0; n <= code.size(); ++n) {
                if (!sameAsFull(stream, code.left(n), language))
                    QFAIL(qPrintable(QStringLiteral("differs for %1 at %2: %3")
                                         .arg(language.value_or("none"))
                                         .arg(n)
                                         .arg(code.left(n))));
            }
        }
    }
}

void TestSyntaxHighlighter::streamMatchesFullHighlightingForRandomCode()
{
    const QStringList pieces
        = {"\"", "'",  "`",  "\\",   "/",   "*",      "#", "\n",     "\r",     " ",      ".",     "_",
           "1",  "3.", "in", "init", "let", "String", "x", "\u0301", "\u200b", "\u2028", "\u0663"};
    // The fixed seed gives the same 400 rounds of 30 steps on each run, so a failure can be
    // reproduced.
    QRandomGenerator random(97);
    for (int round = 0; round < 400; ++round) {
        const std::optional<QString> language = streamLanguages.at(random.bounded(streamLanguages.size()));
        CodeHighlightStream stream;
        QString code;
        for (int step = 0; step < 30; ++step) {
            // About one step in eight cuts the text to a random shorter length, 0 to size - 1, so
            // the stream must also cope with text that no longer extends the last one. Empty text
            // is excluded, as it has no shorter length.
            if (random.bounded(8) == 0 && !code.isEmpty())
                code.truncate(random.bounded(code.size()));
            else
                code += pieces.at(random.bounded(pieces.size()));
            if (!sameAsFull(stream, code, language))
                QFAIL(qPrintable(QStringLiteral("differs for %1: %2").arg(language.value_or("none"), code)));
        }
    }
}

int main(int argc, char **argv)
{
    // QTextDocument works with fonts, so a QGuiApplication has to exist before the tests run.
    QGuiApplication app(argc, argv);
    TestSyntaxHighlighter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_syntaxhighlighter.moc"
