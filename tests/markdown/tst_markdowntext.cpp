/*
 * Pins down the block grammar of MarkdownText::parse with tables of small texts, then uses that
 * parser as the reference for the two faster paths. One is cachedParse, whose memo must share
 * results and empty itself past a limit. The other is MarkdownStreamParser, which is handed the
 * whole text so far on each update, keeps the finished blocks and parses the tail again. Its
 * result must equal a full parse for growing and for edited text alike.
 */
#include "blockprinting.h"
#include "markdown/markdownstreamparser.h"
#include "markdown/markdowntext.h"

#include <QRandomGenerator>
#include <QTest>

using Blocks = QList<MarkdownBlock>;

namespace {
// One-letter builders keep the expected column short enough to read beside the Markdown text.
MarkdownBlock H(qint64 level, const QString &t)
{
    return MarkdownBlock::heading(level, t);
}
MarkdownBlock P(const QString &t)
{
    return MarkdownBlock::paragraph(t);
}
MarkdownBlock B(const QString &t)
{
    return MarkdownBlock::bullet(t);
}
MarkdownBlock O(qint64 n, const QString &t)
{
    return MarkdownBlock::ordered(n, t);
}
MarkdownBlock Q(const QString &t)
{
    return MarkdownBlock::quote(t);
}
// A fence without a language has none at all, which is not the same as an empty string, hence the
// optional.
MarkdownBlock C(const QString &code, const std::optional<QString> &lang = std::nullopt)
{
    return MarkdownBlock::code(code, lang);
}
// Rows may be shorter than the headers: the parser keeps the cells as written and does not pad
// them.
MarkdownBlock T(const QStringList &headers, const QList<QStringList> &rows = {})
{
    return MarkdownBlock::table(headers, rows);
}

// Texts that exercise every rule and the places where a rule looks ahead.
const QStringList variedTexts = {
    QStringLiteral("Intro line\nsecond line\n\n## Steps ##\n1. one\n2. two\n- bullet\n  * nested\n> > quoted\n>\n"
                   "```swift\nlet a = 1\n  indented\n```\nafter fence"),
    QStringLiteral(
        "| a | b |\n|---|:--:|\n| 1 | 2 |\n| 3 |\nafter\n\na | b\n---\n# h | x\n---|---\n- c | d\n|-|\ntail |"),
    QStringLiteral("text\n```\nunterminated\n| x | y |\n|---|---|\n# not a heading"),
    QStringLiteral(
        "```\n```\n```py\n\n\n   ```\n#Title\n#\n####### x\n###### six\n99999999999999999999. big\n1.5 x\n1.x\n"
        "\u0663. arabic\n\u3000# wide space\n#\u180Ex\na\r\nb\r\n\r\n"),
    QStringLiteral("para | with pipe\n---\n\n\n> q1\n> q2\nplain\n- item\nplain again\n1. n\n|only|\n|---|\n|r|\n"),
};
} // namespace

class TestMarkdownText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void tableSeparatorAndRows_data();
    void tableSeparatorAndRows();
    void cachedParseMemoisesAndEmptiesAboveLimit();
    void streamingMatchesFullParseForEveryPrefix();
    void streamingMatchesFullParseForRandomEdits();
    void streamingReparsesOnlyTheOpenTail();
};

// Grouped by block kind. Rows that mix two kinds fix which rule wins when a line fits both.
void TestMarkdownText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Blocks>("expected");

    QTest::newRow("empty") << "" << Blocks {};
    // A no-break space counts as blank too.
    QTest::newRow("blank lines only") << "\n  \n\t\n\u00a0\n" << Blocks {};
    QTest::newRow("lines join") << "Hello\nworld" << Blocks {P("Hello\nworld")};
    QTest::newRow("blank splits") << "Hello\n\nworld" << Blocks {P("Hello"), P("world")};
    // Spaces at the ends of a paragraph's lines are kept; only the line break at the very end
    // goes.
    QTest::newRow("raw lines kept") << "  indented line\nnext  " << Blocks {P("  indented line\nnext  ")};
    // Lines split at "\n" alone, so "\r" stays part of the text.
    QTest::newRow("carriage return stays") << "a\r\nb\r\n" << Blocks {P("a\r\nb\r")};

    // A heading takes one to six hashes followed by whitespace. Anything else, such as seven
    // hashes, is left as a paragraph with its hashes.
    QTest::newRow("hash without space") << "#Title" << Blocks {P("#Title")};
    QTest::newRow("lone hash") << "#" << Blocks {P("#")};
    QTest::newRow("level 1") << "# Title" << Blocks {H(1, "Title")};
    QTest::newRow("level 6") << "###### x" << Blocks {H(6, "x")};
    QTest::newRow("seven hashes") << "####### x" << Blocks {P("####### x")};
    QTest::newRow("closing hashes kept") << "## Title ##" << Blocks {H(2, "Title ##")};
    QTest::newRow("tab after hashes") << "###\tx" << Blocks {H(3, "x")};
    // Whitespace here follows Unicode: the ideographic space works as indentation and as
    // separator, while U+180E, in the row after next, does not.
    QTest::newRow("indented by wide space") << "\u3000# x" << Blocks {H(1, "x")};
    QTest::newRow("ideographic space is whitespace") << "#\u3000x" << Blocks {H(1, "x")};
    QTest::newRow("U+180E is not whitespace") << "#\u180Ex" << Blocks {P("#\u180Ex")};
    QTest::newRow("heading ends a paragraph") << "a\n# b\nc" << Blocks {P("a"), H(1, "b"), P("c")};

    QTest::newRow("paragraph then bullet") << "para\n- item" << Blocks {P("para"), B("item")};
    // Nesting is not modelled; an indented item becomes a plain bullet at the same level.
    QTest::newRow("indentation dropped") << "  - nested" << Blocks {B("nested")};
    QTest::newRow("star and plus") << "* s\n+ p" << Blocks {B("s"), B("p")};
    QTest::newRow("dash without space") << "-item" << Blocks {P("-item")};
    QTest::newRow("thematic break is text") << "***" << Blocks {P("***")};

    QTest::newRow("ordered one") << "1. one" << Blocks {O(1, "one")};
    // Each item carries its own number, so a list can jump from 42 to 7.
    QTest::newRow("ordered kept as written") << "42. answer\n7. next" << Blocks {O(42, "answer"), O(7, "next")};
    QTest::newRow("leading zeros") << "007. x" << Blocks {O(7, "x")};
    QTest::newRow("int64 max") << "9223372036854775807. x" << Blocks {O(9223372036854775807LL, "x")};
    // The largest 64-bit value is still kept. One more no longer fits, and the number falls back
    // to 1 while the line remains a list item.
    QTest::newRow("one past int64") << "9223372036854775808. x" << Blocks {O(1, "x")};
    QTest::newRow("twenty nines") << "99999999999999999999. x" << Blocks {O(1, "x")};
    // Digits of other scripts are recognised as a list marker, but their value is not read, so the
    // number is again 1.
    QTest::newRow("non-ASCII digits") << "\u0663\u0664. x" << Blocks {O(1, "x")};
    QTest::newRow("decimal is text") << "1.5 x" << Blocks {P("1.5 x")};
    QTest::newRow("no space after point") << "1.x" << Blocks {P("1.x")};

    QTest::newRow("nested quote flattened") << "> > quoted" << Blocks {Q("quoted")};
    QTest::newRow("empty quote") << ">" << Blocks {Q("")};
    // The leading run of markers goes, including the spaces between them; a ">" after the first
    // text stays.
    QTest::newRow("quote keeps inner markers") << ">>> a > b" << Blocks {Q("a > b")};
    // Only spaces are skipped after the marker, so the tab remains in the quote.
    QTest::newRow("quote skips spaces only") << ">\ta" << Blocks {Q("\ta")};
    // Unlike paragraph lines, neighbouring quote lines are not joined.
    QTest::newRow("each quote line a block") << "> a\n> b" << Blocks {Q("a"), Q("b")};

    QTest::newRow("fence with language") << "```swift\nlet a = 1\n```" << Blocks {C("let a = 1", "swift")};
    QTest::newRow("unterminated fence") << "```\nx" << Blocks {C("x")};
    // A closing fence may be indented, and text after it on the same line is dropped, as a later
    // row shows.
    QTest::newRow("indented closing fence") << "```\nx\n   ```\ny" << Blocks {C("x"), P("y")};
    QTest::newRow("code keeps indentation") << "```\n  a\n\tb\n```" << Blocks {C("  a\n\tb")};
    QTest::newRow("empty fence") << "```\n```" << Blocks {C("")};
    // The opening line alone already makes a code block, so a streamed reply shows one at once.
    QTest::newRow("fence at end") << "```" << Blocks {C("")};
    QTest::newRow("language trimmed at ends") << "```  swift title \n```" << Blocks {C("", "swift title")};
    QTest::newRow("language keeps case") << "``` Swift\n```" << Blocks {C("", "Swift")};
    QTest::newRow("closing fence text ignored") << "```\na\n```ignored\nafter" << Blocks {C("a"), P("after")};
    // While the fence is open, trailing newlines belong to the code. Once closed, the newline
    // before the closing fence does not.
    QTest::newRow("trailing blank lines in open fence") << "```py\na\n\n" << Blocks {C("a\n\n", "py")};
    QTest::newRow("fence ends a paragraph") << "text\n```\ncode\n```" << Blocks {P("text"), C("code")};
    // The first line holds a pipe and the next looks like a separator, yet the fence rule comes
    // first and the pipe becomes the language.
    QTest::newRow("fence before table") << "```|\n---\n```" << Blocks {C("---", "|")};
    QTest::newRow("fence hides blocks") << "```\n# h\n- b\n```" << Blocks {C("# h\n- b")};

    QTest::newRow("ragged table") << "| a | b |\n|---|---|\n| 1 | 2 |\n| 3 |\nafter"
                                  << Blocks {T({"a", "b"}, {{"1", "2"}, {"3"}}), P("after")};
    QTest::newRow("table without rows") << "a | b\n---" << Blocks {T({"a", "b"})};
    // A line with a pipe is a header only if a separator line follows; at the end of the text it
    // stays in the paragraph.
    QTest::newRow("pipe on last line") << "x\na | b" << Blocks {P("x\na | b")};
    // The table rule is tried before headings and bullets, so their markers end up inside the
    // first header cell.
    QTest::newRow("table before heading") << "# a | b\n---|---" << Blocks {T({"# a", "b"})};
    QTest::newRow("table before bullet") << "- a | b\n|---|" << Blocks {T({"- a", "b"})};
    QTest::newRow("table ends a paragraph") << "p\na|b\n-|-" << Blocks {P("p"), T({"a", "b"})};
    QTest::newRow("table stops at line without pipe")
        << "a|b\n-|-\n1|2\n# h" << Blocks {T({"a", "b"}, {{"1", "2"}}), H(1, "h")};
    QTest::newRow("table stops at blank") << "a|b\n-|-\n1|2\n\n3|4" << Blocks {T({"a", "b"}, {{"1", "2"}}), P("3|4")};
    // "c" has no pipe and ends the first table. The line after it is then free to open a new one.
    QTest::newRow("row may start a table of its own")
        << "a|b\n-|-\nc\nd|e\n---" << Blocks {T({"a", "b"}), P("c"), T({"d", "e"})};
}

void TestMarkdownText::parse()
{
    QFETCH(QString, text);
    QFETCH(Blocks, expected);
    QCOMPARE(MarkdownText::parse(text), expected);
}

// Covers what counts as a separator line and how a line is cut into cells. A line that fails as
// separator leaves both lines in one paragraph.
void TestMarkdownText::tableSeparatorAndRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Blocks>("expected");

    // The separator needs no pipe and need not match the number of columns.
    QTest::newRow("dashes alone") << "a|b\n---" << Blocks {T({"a", "b"})};
    QTest::newRow("alignment colons") << "a|b\n|:--|--:|" << Blocks {T({"a", "b"})};
    QTest::newRow("tab in separator") << "a|b\n|---|\t---|" << Blocks {P("a|b\n|---|\t---|")};
    QTest::newRow("cells are no separator") << "a|b\n| a | b |" << Blocks {P("a|b\n| a | b |")};
    // Starting with a colon calls for a pipe in the line, and the next row shows that at least one
    // dash is needed as well.
    QTest::newRow("colon start without pipe") << "a|b\n:--" << Blocks {P("a|b\n:--")};
    QTest::newRow("pipes without dash") << "a|b\n|:|" << Blocks {P("a|b\n|:|")};
    // One pipe is taken off each end: "||a||" becomes "|a|", which splits into an empty cell, "a"
    // and another empty cell.
    QTest::newRow("outer pipes removed once") << "||a||\n-" << Blocks {T({"", "a", ""})};
    QTest::newRow("lone pipe gives one empty cell") << "|\n-|-" << Blocks {T({""})};
    QTest::newRow("cells trimmed of tabs and wide spaces")
        << "\ta\u3000|\u00a0b\n-|-\n| x\t|" << Blocks {T({"a", "b"}, {{"x"}})};
    QTest::newRow("empty cells kept") << "a||b\n-|-\n||" << Blocks {T({"a", "", "b"}, {{""}})};
}

void TestMarkdownText::tableSeparatorAndRows()
{
    QFETCH(QString, text);
    QFETCH(Blocks, expected);
    QCOMPARE(MarkdownText::parse(text), expected);
}

void TestMarkdownText::cachedParseMemoisesAndEmptiesAboveLimit()
{
    const QString first = QStringLiteral("first text # memo");
    const Blocks once = MarkdownText::cachedParse(first);
    const Blocks twice = MarkdownText::cachedParse(first);
    QCOMPARE(twice, MarkdownText::parse(first));
    // QList is implicitly shared, so shared storage proves that the stored list was returned; an
    // equal list from a second parse would have storage of its own.
    QVERIFY2(twice.isSharedWith(once), "the second call must be served from the memo");

    // Loops on the size, not on a fixed count, so entries already in the memo do no harm. It stops
    // at the first size above the limit, limit + 1.
    for (int i = 0; MarkdownText::parseCacheSize() <= MarkdownText::cacheLimit; ++i)
        MarkdownText::cachedParse(QStringLiteral("filler %1").arg(i));
    QCOMPARE(MarkdownText::parseCacheSize(), MarkdownText::cacheLimit + 1);
    // A hit leaves the memo alone, even above the limit.
    QVERIFY(MarkdownText::cachedParse(first).isSharedWith(once));
    QCOMPARE(MarkdownText::parseCacheSize(), MarkdownText::cacheLimit + 1);

    // A miss above the limit empties the memo before storing the new text, which leaves exactly
    // one entry.
    MarkdownText::cachedParse(QStringLiteral("one more"));
    QCOMPARE(MarkdownText::parseCacheSize(), 1);
    // The first text is parsed anew. The old list is still alive in `once`, so the new one cannot
    // happen to occupy the same storage.
    QVERIFY(!MarkdownText::cachedParse(first).isSharedWith(once));
}

void TestMarkdownText::streamingMatchesFullParseForEveryPrefix()
{
    for (const QString &text : variedTexts) {
        // One parser lives through all prefixes of a text, so a block it settled too early shows
        // up at a later prefix, for instance a paragraph line that the next line turns into a
        // table header.
        MarkdownStreamParser stream;
        for (qsizetype n = 0; n <= text.size(); ++n) {
            const QString prefix = text.left(n);
            const Blocks streamed = stream.update(prefix);
            if (streamed != MarkdownText::parse(prefix))
                QFAIL(qPrintable(QStringLiteral("differs for prefix %1 of: %2").arg(n).arg(text)));
        }
    }
}

void TestMarkdownText::streamingMatchesFullParseForRandomEdits()
{
    // Fragments, not whole lines, so that markers form and break across steps. The line break is
    // listed twice to come up more often.
    const QStringList pieces = {"```", "``` js", "|",  "---", "|-|", "\n", "\n", "\n\n", "#",     "# ", " ",
                                "\t",  "> ",     "- ", "* ",  "1. ", "12", ".",  "a",    "word ", "\r"};
    // The fixed seed makes every run try the same sequence, so a failure can be repeated.
    QRandomGenerator random(20240607);
    for (int round = 0; round < 300; ++round) {
        MarkdownStreamParser stream;
        QString text;
        for (int step = 0; step < 40; ++step) {
            // About one step in six cuts the text, and by at least one character, because the
            // bound is exclusive. The test for empty text keeps the bound above zero.
            if (random.bounded(6) == 0 && !text.isEmpty())
                text.truncate(random.bounded(text.size())); // an edit, not an append
            else
                text += pieces.at(random.bounded(pieces.size()));
            if (stream.update(text) != MarkdownText::parse(text))
                QFAIL(qPrintable(QStringLiteral("differs for: %1").arg(text)));
        }
    }
}

void TestMarkdownText::streamingReparsesOnlyTheOpenTail()
{
    QString text;
    // The blank line after each paragraph closes it, giving 50 finished blocks before the open
    // code block.
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("Paragraph %1\n\n").arg(i);
    text += QStringLiteral("```cpp\nint a;\n");
    MarkdownStreamParser stream;
    stream.update(text);
    // Starts at a value no count of blocks can have, so the check also shows that update wrote to
    // it.
    qsizetype kept = -1;
    stream.update(text + QStringLiteral("int b;\n"), &kept);
    QCOMPARE(kept, 50);
    // The code block was open after the previous update, so it is parsed again here and the kept
    // count stays at 50. Closing it and adding a paragraph makes 52 blocks.
    stream.update(text + QStringLiteral("int b;\n```\nafter"), &kept);
    QCOMPARE(kept, 50);
    QCOMPARE(stream.blocks().size(), 52);
}

// Needs no display, since blocks are plain values compared in memory.
QTEST_GUILESS_MAIN(TestMarkdownText)
#include "tst_markdowntext.moc"
