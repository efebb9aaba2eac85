/*
 * Feeds Markdown text to MarkdownBlockModel through setText and checks the rows, roles and signals
 * that come out. The reference is a full parse by MarkdownText::parse, or a full highlighting for
 * code, so the model may update itself step by step but must end where a fresh computation would.
 * Text is grown in small steps to imitate a streamed reply, then edited and emptied. Signal spies
 * show which rows a view would be told to refresh, and the last test inspects the rich text the
 * model hands to views.
 */
#include "blockprinting.h"
#include "markdown/coderichtext.h"
#include "markdown/markdownblockmodel.h"
#include "markdown/markdowntext.h"
#include "markdown/syntaxhighlighter.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Kind = MarkdownBlock::Kind;

namespace {
// Gives nine rows: 0 heading, 1 paragraph, 2 code, 3 table, 4 and 5 ordered, 6 bullet, 7 quote, 8
// paragraph. Tests address rows by these numbers, so a block added in the middle shifts them. The
// table's data row has one cell for two columns on purpose, to exercise padding.
const QString reply = QStringLiteral("# Plan\n\nFirst we *look*.\n\n```swift\nlet a = 1\n```\n\n"
                                     "| a | b |\n|---|---|\n| 1 |\n\n1. one\n10. ten\n- item\n> quoted\n\nThe end.");

// Joined into one string so that a failed comparison prints the whole sequence of kinds, not just
// the first row that differs.
QString kinds(const MarkdownBlockModel &model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.data(model.index(i), MarkdownBlockModel::KindRole).toString();
    return out.join(u' ');
}

// Parses from scratch, independent of whatever state the model has built up over earlier setText
// calls.
QString expectedKinds(const QString &text)
{
    QStringList out;
    for (const MarkdownBlock &b : MarkdownText::parse(text))
        out << MarkdownBlock::kindName(b.kind);
    return out.join(u' ');
}

QVariant role(const MarkdownBlockModel &model, int row, int role)
{
    return model.data(model.index(row), role);
}

// value() yields a default-constructed HighlightedCode when the role holds none, so a test for
// absence has to look at the raw variant with isValid() instead.
HighlightedCode highlighted(const MarkdownBlockModel &model, int row)
{
    return role(model, row, MarkdownBlockModel::HighlightedRole).value<HighlightedCode>();
}
} // namespace

// Each test builds its own model, so none depends on rows left by another. The slot ending in
// _data fills the table that the slot of the same name then runs through, once per row.
class TestMarkdownBlockModel : public QObject
{
    Q_OBJECT

private slots:
    void growingReplySignalsOnlyTheChangedTail();
    void rolesDescribeEachKind();
    void codeRowIsUntouchedWhileTheTextAfterItGrows();
    void rowOfAnotherKindHoldsNothingOfTheOld();
    void highlightedMatchesTheHighlighterWhileCodeStreams();
    void editsAndShrinkingRemoveRows();
    void richTextHoldsOnlyOurMarkup_data();
    void richTextHoldsOnlyOurMarkup();
};

void TestMarkdownBlockModel::growingReplySignalsOnlyTheChangedTail()
{
    MarkdownBlockModel model;
    // Checks the model's insert, remove and change signals against its contents during every
    // setText, and reports an inconsistency as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    for (qsizetype n = 0; n <= reply.size(); n += 3) {
        const QString text = reply.left(n);
        // Taken before setText, because the bound below is about the rows the view already knew.
        const int rowsBefore = model.rowCount();
        changed.clear();
        model.setText(text);
        QCOMPARE(kinds(model), expectedKinds(text));
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            const int row = signal.at(0).toModelIndex().row();
            // Changes may touch only the last two old rows or rows added since. With 5 rows before
            // the call, rows 3 and 4 may signal but row 2 may not; with fewer than two, the bound
            // is not positive and every row passes.
            QVERIFY2(row >= rowsBefore - 2,
                     qPrintable(QStringLiteral("row %1 of %2 signalled at length %3").arg(row).arg(rowsBefore).arg(n)));
        }
    }
    // Set in full once more so that the checks below don't depend on the length being a multiple
    // of the step of three.
    model.setText(reply);
    QCOMPARE(kinds(model), expectedKinds(reply));
    // Growth has to reuse rows even when a block changes kind: `| a | b |` is a paragraph until
    // its separator line arrives, then a table, with no row removed and no reset.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(model.count(), int(MarkdownText::parse(reply).size()));

    // Setting an identical text must be silent, or views would refresh for nothing.
    changed.clear();
    model.setText(reply);
    QCOMPARE(changed.count(), 0);
}

void TestMarkdownBlockModel::rolesDescribeEachKind()
{
    MarkdownBlockModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The added text starts with a newline because reply ends without one. It adds row 9, a level
    // 4 heading, and row 10, a code block without a language.
    model.setText(reply + QStringLiteral("\n#### four\n```\nx\n```"));
    QCOMPARE(kinds(model),
             QStringLiteral("heading paragraph code table ordered ordered bullet quote paragraph heading code"));

    QCOMPARE(role(model, 0, MarkdownBlockModel::LevelRole).toInt(), 1);
    QCOMPARE(role(model, 9, MarkdownBlockModel::LevelRole).toInt(), 4);
    // A row that is no heading reports level 0.
    QCOMPARE(role(model, 1, MarkdownBlockModel::LevelRole).toInt(), 0);
    QVERIFY(role(model, 1, MarkdownBlockModel::RichTextRole).toString().contains(QStringLiteral("<i>look</i>")));
    // The label is built from the number as written in the source, 10, not from the item's
    // position in the list, which would be 2.
    QCOMPARE(role(model, 5, MarkdownBlockModel::NumberLabelRole).toString(), QStringLiteral("10."));

    QCOMPARE(role(model, 2, MarkdownBlockModel::CodeRole).toString(), QStringLiteral("let a = 1"));
    QCOMPARE(role(model, 2, MarkdownBlockModel::LanguageRole).toString(), QStringLiteral("swift"));
    QCOMPARE(role(model, 2, MarkdownBlockModel::LanguageLabelRole).toString(), QStringLiteral("swift"));
    // Without a language the language role stays empty, while the label shown to the user falls
    // back to "code".
    QCOMPARE(role(model, 10, MarkdownBlockModel::LanguageRole).toString(), QString());
    QCOMPARE(role(model, 10, MarkdownBlockModel::LanguageLabelRole).toString(), QStringLiteral("code"));
    QCOMPARE(highlighted(model, 2), SyntaxHighlighter::highlightedUncached("let a = 1", QStringLiteral("swift")));
    // A row that is not code gives an invalid variant, not an empty HighlightedCode; callers can
    // tell the two apart by the variant's type.
    QVERIFY(!role(model, 1, MarkdownBlockModel::HighlightedRole).isValid());
    QCOMPARE(role(model, 2, MarkdownBlockModel::RichTextRole).toString(), QString());

    QCOMPARE(role(model, 3, MarkdownBlockModel::ColumnCountRole).toInt(), 2);
    const QStringList headers = role(model, 3, MarkdownBlockModel::HeadersRole).toStringList();
    QCOMPARE(headers, (QStringList {MarkdownText::inlineText("a"), MarkdownText::inlineText("b")}));
    // The source row `| 1 |` parses to a single cell, and the model pads it to the column count:
    // two columns give "1" and an empty cell, so a view can lay out a full grid.
    const QStringList cells = role(model, 3, MarkdownBlockModel::CellsRole).toStringList();
    QCOMPARE(cells, (QStringList {MarkdownText::inlineText("1"), MarkdownText::inlineText("")}));
    // RowsRole nests the cells by row. As the table has one data row, its first entry must equal
    // the list from CellsRole, padding included.
    const QVariantList rows = role(model, 3, MarkdownBlockModel::RowsRole).toList();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().toStringList(), cells);

    // QML delegates bind to roles by these names, so renaming one breaks them without a compile
    // error.
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(MarkdownBlockModel::KindRole), QByteArray("kind"));
    QCOMPARE(names.value(MarkdownBlockModel::HighlightedRole), QByteArray("highlighted"));
}

// A code block's delegate keeps its state (its copy feedback) only while its row is left alone.
void TestMarkdownBlockModel::codeRowIsUntouchedWhileTheTextAfterItGrows()
{
    MarkdownBlockModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QString text = QStringLiteral("Intro\n\n```py\nprint(1)\n```\n\nMore");
    model.setText(text);
    const HighlightedCode before = highlighted(model, 1);
    // Attached after the first setText, so the signals of the initial fill are not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Each step lengthens "More", the paragraph in row 2, and leaves the closed code block in row
    // 1 as it was.
    for (int i = 0; i < 20; ++i) {
        text += QStringLiteral(" text");
        model.setText(text);
    }
    // Without this the loop below would pass even if the model had signalled nothing at all.
    QVERIFY(!changed.isEmpty());
    // Argument 0 is the top left index, the first row of the changed range. A range that starts at
    // row 2 cannot include the code row above it.
    for (const QList<QVariant> &signal : std::as_const(changed))
        QCOMPARE(signal.at(0).toModelIndex().row(), 2);
    QCOMPARE(highlighted(model, 1), before);
}

// Row 0 is reused throughout: code, then longer code, then a paragraph. Data kept per row for the
// old kind must go when the kind changes, or the code roles would still answer for the paragraph.
void TestMarkdownBlockModel::rowOfAnotherKindHoldsNothingOfTheOld()
{
    MarkdownBlockModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setText(QStringLiteral("```\na\n```"));
    QCOMPARE(highlighted(model, 0).code, QStringLiteral("a"));
    model.setText(QStringLiteral("```\na\nb\n```"));
    QCOMPARE(highlighted(model, 0).code, QStringLiteral("a\nb")); // same block, grown
    model.setText(QStringLiteral("plain"));
    QCOMPARE(role(model, 0, MarkdownBlockModel::KindRole).toString(), QStringLiteral("paragraph"));
    QVERIFY(!role(model, 0, MarkdownBlockModel::HighlightedRole).isValid());
    QCOMPARE(role(model, 0, MarkdownBlockModel::CodeRole).toString(), QString());
    QCOMPARE(role(model, 0, MarkdownBlockModel::RichTextRole).toString(), MarkdownText::inlineText("plain"));
}

// Growing code goes through the incremental highlighter, a message shown afresh through the memo:
// both give what a full highlighting gives, for each of two code blocks streamed one after the other.
void TestMarkdownBlockModel::highlightedMatchesTheHighlighterWhileCodeStreams()
{
    // Picked for states that carry over: a comment marker inside a string, a comment spanning two
    // lines, and a second block in another language that must not inherit anything from the first.
    // The blocks land in rows 1 and 2.
    const QString reply = QStringLiteral("Two:\n\n```swift\nlet s = \"a // b\" /* c\n d */ + 0x1F\n```\n\n"
                                         "```python\ndef f(x):\n    return x * 2  # done\n```\n\nEnd.");
    MarkdownBlockModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (qsizetype n = 0; n <= reply.size(); ++n) {
        model.setText(reply.left(n));
        for (int row = 0; row < model.rowCount(); ++row) {
            if (role(model, row, MarkdownBlockModel::KindRole).toString() != QStringLiteral("code"))
                continue;
            const QString code = role(model, row, MarkdownBlockModel::CodeRole).toString();
            const QVariant language = role(model, row, MarkdownBlockModel::LanguageRole);
            QCOMPARE(highlighted(model, row), SyntaxHighlighter::highlightedUncached(code, language.toString()));
        }
    }
    // Receives the whole text in one call, so its rows never pass through the partial states that
    // the streamed model went through.
    MarkdownBlockModel shown;
    shown.setText(reply);
    QCOMPARE(highlighted(shown, 1), highlighted(model, 1));
    QCOMPARE(highlighted(shown, 2), highlighted(model, 2));
    // Pins the actual code, since two equally wrong results would satisfy the comparisons above.
    QCOMPARE(highlighted(shown, 2).code, QStringLiteral("def f(x):\n    return x * 2  # done"));
}

void TestMarkdownBlockModel::editsAndShrinkingRemoveRows()
{
    MarkdownBlockModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setText(reply);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Shares only the heading with reply, so the nine rows shrink to two.
    const QString edited = QStringLiteral("# Plan\n\nSomething else entirely.");
    model.setText(edited);
    QCOMPARE(kinds(model), expectedKinds(edited));
    // The surplus rows must leave in one contiguous removal, not one signal per row.
    QCOMPARE(removed.count(), 1);
    // Row 1 was a paragraph before and still is; its kind alone would not show that the text was
    // replaced.
    QCOMPARE(role(model, 1, MarkdownBlockModel::RichTextRole).toString(),
             MarkdownText::inlineText(QStringLiteral("Something else entirely.")));
    // An empty text leaves no rows, and the model must fill up again from that state.
    model.setText(QString());
    QCOMPARE(model.rowCount(), 0);
    model.setText(reply);
    QCOMPARE(kinds(model), expectedKinds(reply));
}

void TestMarkdownBlockModel::richTextHoldsOnlyOurMarkup_data()
{
    QTest::addColumn<QString>("text");
    // Raw tags in several spellings: quoted and unquoted attributes, upper case with a tab after
    // the name, a heading, and a style sheet naming an image. The rows below place it in each kind
    // of block.
    const QString html = QStringLiteral("<img src=\"http://127.0.0.1:9/a.png\"> <IMG\tSRC=x> <h1>h</h1> "
                                        "<style>p{background-image:url(http://127.0.0.1:9/b.png)}</style>");
    QTest::newRow("paragraph") << html;
    QTest::newRow("heading") << QStringLiteral("# ") + html;
    QTest::newRow("list items") << QStringLiteral("- ") + html + QStringLiteral("\n1. ") + html;
    QTest::newRow("quote") << QStringLiteral("> ") + html;
    QTest::newRow("table") << QStringLiteral("| ") + html + QStringLiteral(" | b |\n|---|---|\n| ") + html
            + QStringLiteral(" | ![i](http://127.0.0.1:9/c.png) |");
    QTest::newRow("code block") << QStringLiteral("```html\n") + html + QStringLiteral("\n```");
    // The state a code block is in while its reply is still arriving.
    QTest::newRow("unclosed code block") << QStringLiteral("```\n") + html;
    QTest::newRow("images of every scheme")
        << QStringLiteral("![a](http://127.0.0.1:9/d.png) ![b](file:///etc/hosts) ![c](data:image/png;base64,AA==) "
                          "![d](qrc:/x.png) ![e](image://x/y) ![f](x.png)");
    // The first link has a quote in its target, which would end the href early if copied as is;
    // the second has a tag both in its label and in its target.
    QTest::newRow("markup in a link") << QStringLiteral("[<img src=x>](https://x.org/\"><img src=y>) "
                                                        "[**<img>**](<https://x.org/<img src=z>>)");
    QTest::newRow("markup in code spans") << QStringLiteral("`<img src=x>` ``<img src=`y`>``");
    // Text that is already escaped: decoding it without escaping it again would turn it into a
    // tag.
    QTest::newRow("entities") << QStringLiteral("&lt;img src=x&gt; &#60;img&#62; \\<img src=y>");
}

// Whatever a reply holds, the rich text of every block holds only the tags the renderers write,
// and links only for web and mail: the views draw it and never load anything it names.
void TestMarkdownBlockModel::richTextHoldsOnlyOurMarkup()
{
    QFETCH(QString, text);
    MarkdownBlockModel model;
    model.setText(text);
    // With no rows the loops below would check nothing and pass.
    QVERIFY(model.rowCount() > 0);

    QStringList rich;
    for (int row = 0; row < model.rowCount(); ++row) {
        rich << role(model, row, MarkdownBlockModel::RichTextRole).toString();
        const QVariant highlighted = role(model, row, MarkdownBlockModel::HighlightedRole);
        // Only code rows carry this type. Both colour schemes are rendered because the colours end
        // up in the span styles that are checked below.
        if (highlighted.metaType() == QMetaType::fromType<HighlightedCode>()) {
            for (const bool dark : {false, true})
                rich << CodeRichText::toRichText(highlighted.value<HighlightedCode>(), dark);
        }
        rich << role(model, row, MarkdownBlockModel::HeadersRole).toStringList()
             << role(model, row, MarkdownBlockModel::CellsRole).toStringList();
    }
    // Captures the slash, the name and the attributes with their leading space. A tab does not end
    // the name, so a tag with a tab after its name gives a name that is not in the allowed list.
    static const QRegularExpression tag(QStringLiteral("<(/?)([^ >]*)([^>]*)>"));
    // Anchored at both ends, so the href must be the sole attribute, and no quote or angle bracket
    // may occur inside it.
    static const QRegularExpression href(QStringLiteral("^ href=\"(https?|mailto):[^\"<>]*\"$"));
    // Accepts one declaration per span: a white-space mode, or a colour of six lower case hex
    // digits.
    static const QRegularExpression style(QStringLiteral("^ style=\"(white-space:pre(-wrap)?|color:#[0-9a-f]{6})\"$"));
    const QStringList allowed {"span", "b", "i", "s", "code", "a"};
    for (const QString &piece : std::as_const(rich)) {
        // Needed beside the tag check, which matches only up to a closing ">" and so would miss an
        // unfinished image tag.
        QVERIFY2(!piece.contains(QLatin1String("<img"), Qt::CaseInsensitive), qPrintable(piece));
        for (auto it = tag.globalMatch(piece); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY2(allowed.contains(m.captured(2)), qPrintable(m.captured(0)));
            const QString attributes = m.captured(3);
            // An opening link must carry a matching href, so a bare `<a>` fails as well. Closing
            // tags and the plain formatting tags fall through to the last branch and may have no
            // attributes.
            if (m.captured(1).isEmpty() && m.captured(2) == QLatin1String("a"))
                QVERIFY2(href.match(attributes).hasMatch(), qPrintable(m.captured(0)));
            else if (m.captured(1).isEmpty() && m.captured(2) == QLatin1String("span"))
                QVERIFY2(style.match(attributes).hasMatch(), qPrintable(m.captured(0)));
            else
                QVERIFY2(attributes.isEmpty(), qPrintable(m.captured(0)));
        }
    }
}

// Runs with a QCoreApplication, so no display is needed; rich text is compared as strings and
// never drawn.
QTEST_GUILESS_MAIN(TestMarkdownBlockModel)
#include "tst_markdownblockmodel.moc"
