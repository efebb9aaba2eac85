/*
 * Checks how inline Markdown turns into the small HTML subset that Qt's rich text engine displays.
 * Table rows pair a source text with its expected markup and go through MarkdownText::inlineText;
 * the shared wrapper span is cut off before the comparison. Other tests call InlineRenderer
 * directly, for texts it refuses and for very long delimiter runs. Two more load the result into a
 * QTextDocument and look at the text and formats that Qt makes of it, so both the markup and its
 * effect are covered.
 */
#include "markdown/inlineparser.h"
#include "markdown/inlinerenderer.h"
#include "markdown/markdowntext.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// Under pre-wrap Qt keeps runs of spaces and line feeds, which HTML would otherwise collapse. The
// text must equal the renderer's own wrapper character for character, or every row of render()
// fails.
const QString wrapperOpen = QStringLiteral("<span style=\"white-space:pre-wrap\">");
const QString wrapperClose = QStringLiteral("</span>");

// Cuts off the wrapper so that the rows need not repeat it. Without a wrapper the whole output
// comes back behind a marker that no row expects, so the comparison fails and shows what was
// really produced.
QString inner(const QString &rich)
{
    if (!rich.startsWith(wrapperOpen) || !rich.endsWith(wrapperClose))
        return QStringLiteral("<no wrapper> ") + rich;
    // The opening tag has 35 characters and the closing tag 7, so a wrapped single letter of 43
    // characters gives 43 - 35 - 7 = 1.
    return rich.sliced(wrapperOpen.size(), rich.size() - wrapperOpen.size() - wrapperClose.size());
}
} // namespace

// Qt Test runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data, once per row.
class TestInlineRenderer : public QObject
{
    Q_OBJECT

private slots:
    void render_data();
    void render();
    void verbatimWhenTheTextCannotBeRendered_data();
    void verbatimWhenTheTextCannotBeRendered();
    void qtRichTextSeesOnlyOurMarkup();
    void deepEmphasisReachesQtBounded();
    void longRunsStayFast();
};

void TestInlineRenderer::render_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "plain"
                           << "plain";
    QTest::newRow("emphasis star") << "*em*"
                                   << "<i>em</i>";
    QTest::newRow("emphasis underscore") << "_em_"
                                         << "<i>em</i>";
    QTest::newRow("strong star") << "**strong**"
                                 << "<b>strong</b>";
    QTest::newRow("strong underscore") << "__strong__"
                                       << "<b>strong</b>";
    // Three delimiters on each side: the inner two become bold first, and the one left on each
    // side becomes the italic around it.
    QTest::newRow("both") << "***both***"
                          << "<i><b>both</b></i>";
    QTest::newRow("star before space opens nothing") << "a * b *"
                                                     << "a * b *";
    // A star after a space cannot close, so the opening star finds no partner and both stay text.
    QTest::newRow("closing star after space") << "*foo bar *"
                                              << "*foo bar *";
    // Underscores between letters neither open nor close, which keeps identifiers whole; the next
    // row shows that a star in the same place does open.
    QTest::newRow("intraword underscore") << "snake_case_word"
                                          << "snake_case_word";
    QTest::newRow("intraword star") << "foo*bar*"
                                    << "foo<i>bar</i>";
    // The closing run has one star, so it takes the inner star of the opener and the outer one
    // stays in front as text. The next row is the mirror image.
    QTest::newRow("left over opener") << "**foo*"
                                      << "*<i>foo</i>";
    QTest::newRow("left over closer") << "*foo**"
                                      << "<i>foo</i>*";
    QTest::newRow("nested") << "*foo**bar**baz*"
                            << "<i>foo<b>bar</b>baz</i>";
    // The double star stands between letters and could open or close. With a single star the
    // lengths add up to 3, a multiple of three, so those two may not pair; the outer single stars
    // pair instead.
    QTest::newRow("rule of three") << "*foo**bar*"
                                   << "<i>foo**bar</i>";
    QTest::newRow("punctuation flanking") << "*(*foo*)*"
                                          << "<i>(<i>foo</i>)</i>";
    // The underscore may open here because punctuation precedes it, not a letter.
    QTest::newRow("underscore after punctuation") << "foo-_(bar)_"
                                                  << "foo-<i>(bar)</i>";
    QTest::newRow("mixed markers do not match") << "*a_"
                                                << "*a_";
    QTest::newRow("strikethrough") << "~~gone~~ kept"
                                   << "<s>gone</s> kept";
    // A run of one tilde stays text, and so does a run of three in the next row; the row above
    // shows a run of two striking out.
    QTest::newRow("single tilde literal") << "~one~"
                                          << "~one~";
    QTest::newRow("triple tilde literal") << "~~~x~~~"
                                          << "~~~x~~~";

    QTest::newRow("code span") << "`code`"
                               << "<code>code</code>";
    // A fence of two backticks lets the code hold a single one. One space is dropped at each end,
    // which is what allows code to begin or end with a backtick, as in the next row.
    QTest::newRow("code span with backtick") << "`` a ` b ``"
                                             << "<code>a ` b</code>";
    QTest::newRow("code span of backticks") << "` `` `"
                                            << "<code>``</code>";
    // A backtick without a partner is plain text and does not keep the rest of the line from being
    // parsed.
    QTest::newRow("unclosed backtick") << "`unclosed *x*"
                                       << "`unclosed <i>x</i>";
    QTest::newRow("unequal runs") << "``a`"
                                  << "``a`";
    QTest::newRow("code beats emphasis") << "`*not em*`"
                                         << "<code>*not em*</code>";
    // Code is recognised before emphasis, so the star inside it cannot close the italic that began
    // outside.
    QTest::newRow("star in code inside emphasis") << "*a `*` b*"
                                                  << "<i>a <code>*</code> b</i>";
    QTest::newRow("line feed in code is a space") << "`a\nb`"
                                                  << "<code>a b</code>";
    // The space at each end is dropped only if the code holds something other than spaces;
    // otherwise this row would lose its content.
    QTest::newRow("spaces-only code kept") << "`  `"
                                           << "<code>  </code>";
    // A backslash does not escape inside code: the span ends at the second backtick and the b
    // follows as plain text.
    QTest::newRow("backslash literal in code") << "`a\\`b"
                                               << "<code>a\\</code>b";
    QTest::newRow("html in code escaped") << "`<b>`"
                                          << "<code>&lt;b&gt;</code>";

    QTest::newRow("escaped stars") << "\\*not\\*"
                                   << "*not*";
    QTest::newRow("backslash before letter stays") << "\\a"
                                                   << "\\a";
    // The escaped backtick opens nothing, which leaves the second one without a partner, so both
    // show as typed.
    QTest::newRow("escaped backtick") << "\\`x`"
                                      << "`x`";
    QTest::newRow("raw html literal") << "<b>x</b> & \"q\" 'a'"
                                      << "&lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;";
    // Entities are not decoded. The ampersand itself is escaped, so the reader sees the characters
    // that were typed.
    QTest::newRow("entity stays literal") << "&amp; &#60;"
                                          << "&amp;amp; &amp;#60;";
    QTest::newRow("spaces and line feeds kept") << "  two\n  lines  "
                                                << "  two\n  lines  ";
    QTest::newRow("indented text is not code") << "    code?"
                                               << "    code?";
    QTest::newRow("block syntax not interpreted") << "# h\n- b\n> q\n1. o"
                                                  << "# h\n- b\n&gt; q\n1. o";
    QTest::newRow("emphasis across lines") << "*a\nb*"
                                           << "<i>a\nb</i>";

    QTest::newRow("https link") << "[a](https://x.org)"
                                << "<a href=\"https://x.org\">a</a>";
    // The ampersand in the address is escaped for the attribute, while the link text is parsed for
    // formatting like other text.
    QTest::newRow("link text formatted") << "[**b** `c`](http://x.org/p?q=1&r=2)"
                                         << "<a href=\"http://x.org/p?q=1&amp;r=2\"><b>b</b> <code>c</code></a>";
    QTest::newRow("mailto link") << "[m](mailto:a@b.org)"
                                 << "<a href=\"mailto:a@b.org\">m</a>";
    // A destination with this scheme is dropped and only the link text remains. Its inner
    // parentheses are balanced, so the destination runs to the last one and no stray parenthesis
    // is left behind.
    QTest::newRow("javascript is text") << "[j](javascript:alert(1))"
                                        << "j";
    QTest::newRow("file is text") << "[f](file:///etc/passwd)"
                                  << "f";
    QTest::newRow("relative is text") << "[r](relative/path)"
                                      << "r";
    QTest::newRow("data is text") << "[d](data:text/html,<b>x</b>)"
                                  << "d";
    // Angle brackets allow a space in the destination, which is then percent-encoded; the title is
    // parsed but leaves no trace in the output.
    QTest::newRow("angle destination and title") << "[t](<https://x.org/a b> \"title\")"
                                                 << "<a href=\"https://x.org/a%20b\">t</a>";
    // The double quotes are percent-encoded as %22, so they cannot end the href attribute and
    // start another.
    QTest::newRow("quote cannot leave the attribute") << "[q](https://x.org/\"onclick=\"x)"
                                                      << "<a href=\"https://x.org/%22onclick=%22x\">q</a>";
    QTest::newRow("balanced parentheses") << "[p](https://x.org/a_(b))"
                                          << "<a href=\"https://x.org/a_(b)\">p</a>";
    QTest::newRow("shortcut reference is text") << "[a]"
                                                << "[a]";
    QTest::newRow("space before parenthesis") << "[a] (https://x.org)"
                                              << "[a] (https://x.org)";
    QTest::newRow("unclosed destination") << "[a](https://x.org"
                                          << "[a](https://x.org";
    // An image gives no image element, only its description with the formatting applied, so
    // nothing is fetched for it.
    QTest::newRow("image shows its text only") << "![alt *x*](https://x.org/i.png)"
                                               << "alt <i>x</i>";
    // The inner link is completed first; the outer brackets then may not form a link around it and
    // stay text.
    QTest::newRow("no links in links") << "[a [b](https://x.org) c](https://y.org)"
                                       << "[a <a href=\"https://x.org\">b</a> c](https://y.org)";
    // The star inside the link text cannot pair with the one outside, since the elements would
    // overlap.
    QTest::newRow("emphasis stays inside the link") << "*[a*](https://x.org)"
                                                    << "*<a href=\"https://x.org\">a*</a>";
    // Code binds tighter than brackets, so the bracket inside the code does not end the link text.
    QTest::newRow("bracket in code in link text") << "[`]`](https://x.org)"
                                                  << "<a href=\"https://x.org\"><code>]</code></a>";
    QTest::newRow("strong cannot cross the link") << "**a [b** c](https://x.org)"
                                                  << "**a <a href=\"https://x.org\">b** c</a>";
    QTest::newRow("escaped bracket") << "\\[a](https://x.org)"
                                     << "[a](https://x.org)";
    // Emphasis nests at most eight deep; the delimiters of deeper runs stay text.
    QTest::newRow("nesting up to the cap") << QString(16, u'*') + u'x'
            + QString(16, u'*') << QStringLiteral("<b>").repeated(8) + u'x' + QStringLiteral("</b>").repeated(8);
    // Eight levels use up 16 of the 20 stars on each side; the remaining four stay as text next to
    // the x, inside the bold.
    QTest::newRow("nesting past the cap")
        << QString(20, u'*') + u'x' + QString(20, u'*')
        << QStringLiteral("<b>").repeated(8) + QStringLiteral("****x****") + QStringLiteral("</b>").repeated(8);
    // Each round opens an italic and a strikeout, so four rounds reach the cap of eight and the
    // fifth round keeps its delimiters as text.
    QTest::newRow("mixed runs past the cap")
        << QStringLiteral("_a ~~b ").repeated(5) + u'x' + QStringLiteral(" b~~ a_").repeated(5)
        << QStringLiteral("<i>a <s>b ").repeated(4) + QStringLiteral("_a ~~b x b~~ a_")
            + QStringLiteral(" b</s> a</i>").repeated(4);
}

void TestInlineRenderer::render()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(inner(MarkdownText::inlineText(text)), expected);
}

// Texts holding half a surrogate pair or a NUL. Each also has valid emphasis, so a partial
// rendering would show up as an italic or bold element.
void TestInlineRenderer::verbatimWhenTheTextCannotBeRendered_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lone high surrogate") << QStringLiteral("*x* <") + QChar(0xD800) + u'>';
    QTest::newRow("lone low surrogate") << QChar(0xDC00) + QStringLiteral(" **x**");
    // The NUL is added as a QChar because converting a C string would stop at it.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("*b*");
}

void TestInlineRenderer::verbatimWhenTheTextCannotBeRendered()
{
    QFETCH(QString, text);
    // render() reports the refusal with a result that tests false; toRichText() must then fall
    // back to exactly what verbatim() gives.
    QVERIFY(!InlineRenderer::render(text));
    const QString rich = InlineRenderer::toRichText(text);
    QCOMPARE(rich, InlineRenderer::verbatim(text));
    QVERIFY(!rich.contains(QStringLiteral("<i>")) && !rich.contains(QStringLiteral("<b>")));
    // No tag may remain inside the wrapper, which also proves that the angle brackets typed in the
    // first row were escaped.
    QVERIFY(!inner(rich).contains(u'<'));
}

void TestInlineRenderer::qtRichTextSeesOnlyOurMarkup()
{
    const QString source = QStringLiteral("**b** *i* ~~s~~ `c` [l](https://x.org) [j](javascript:x)\n"
                                          "  <img src=\"https://x.org/i.png\"> ![p](https://x.org/p.png) &lt;");
    QTextDocument document;
    document.setHtml(MarkdownText::inlineText(source));
    // The image tag and the entity of the source appear as typed, and the two spaces after the
    // line feed survive thanks to the wrapper.
    QCOMPARE(document.toPlainText(), QStringLiteral("b i s c l j\n  <img src=\"https://x.org/i.png\"> p &lt;"));

    QStringList seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a stretch of text with one character format, so each formatted word of the
        // source arrives as its own fragment.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QVERIFY(!f.isImageFormat());
            const QString text = it.fragment().text();
            // The checks are independent, not alternatives: a fragment with two formats would add
            // two entries and break the final comparison.
            if (f.fontWeight() >= QFont::Bold)
                seen << QStringLiteral("bold:") + text;
            if (f.fontItalic())
                seen << QStringLiteral("italic:") + text;
            if (f.fontStrikeOut())
                seen << QStringLiteral("strike:") + text;
            // The font family is what identifies code here.
            if (f.fontFamilies().toStringList().contains(QStringLiteral("monospace")))
                seen << QStringLiteral("code:") + text;
            if (f.isAnchor())
                seen << QStringLiteral("link:") + text + u'>' + f.anchorHref();
        }
    }
    // Entries follow the document's order. The j is missing because its link was reduced to text.
    QCOMPARE(seen, (QStringList {"bold:b", "italic:i", "strike:s", "code:c", "link:l>https://x.org"}));
}

// Deep nesting reaches Qt's rich-text engine only up to the cap, and no delimiter is lost.
void TestInlineRenderer::deepEmphasisReachesQtBounded()
{
    const int n = 10000;
    QTextDocument document;
    document.setHtml(MarkdownText::inlineText(QString(n, u'*') + u'x' + QString(n, u'*')));
    // Eight levels take two stars each, so 10000 - 2 * 8 = 9984 stars must remain visible on each
    // side.
    const QString kept(n - 2 * InlineParser::maxEmphasisDepth, u'*');
    QCOMPARE(document.toPlainText(), kept + u'x' + kept);
    // find() returns a cursor that selects the match and stands behind it, and charFormat()
    // describes the character before the cursor, which is the x.
    const QTextCharFormat x = document.find(QStringLiteral("x")).charFormat();
    QVERIFY(x.fontWeight() >= QFont::Bold);
}

void TestInlineRenderer::longRunsStayFast()
{
    // Pathological inputs for the delimiter, bracket and backtick scans must stay near-linear; a
    // quadratic scan would take minutes here.
    const int n = 200000;
    // The repeat counts divide n by roughly the length of the piece, so each input has about
    // 200000 characters; for example 66666 times three characters makes 199998.
    const QStringList inputs = {QString(n, u'*') + u'a',
                                QStringLiteral("*a ").repeated(n / 3),
                                QString(n, u'['),
                                QStringLiteral("[a](").repeated(n / 4),
                                QStringLiteral("[a](b").repeated(n / 5),
                                QStringLiteral("](").repeated(n / 2),
                                QStringLiteral("[a](<").repeated(n / 5),
                                QStringLiteral("` `` ``` ````").repeated(n / 14),
                                QStringLiteral("`` ` ").repeated(n / 5),
                                QStringLiteral("_a ").repeated(n / 3) + QString(n / 3, u'_'),
                                QStringLiteral("![[").repeated(n / 3)};
    for (const QString &input : inputs)
        QVERIFY(InlineRenderer::render(input));
}

// Written out to run the tests under a QGuiApplication, which the fonts of QTextDocument need. The
// application is created first and so outlives the test object.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestInlineRenderer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_inlinerenderer.moc"
