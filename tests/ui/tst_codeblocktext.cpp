/*
 * Turns a highlighted code block into rich text for several backgrounds and checks which palette
 * colours end up in it. Each data row pairs a background with the palette variant expected for it.
 * The test sends a fenced Swift block through MarkdownBlockModel, passes the HighlightedRole value
 * to CodeBlockText::richText and searches the returned string. A second test passes values that
 * hold no highlighted code and expects an empty string.
 */
#include "codeblocktext.h"
#include "markdown/codepalette.h"
#include "markdown/markdownblockmodel.h"

#include <QTest>

// A code block's colours come from its background's appearance, from the model's role as it is.
class TestCodeBlockText : public QObject
{
    Q_OBJECT

private slots:
    void coloursFollowTheBackground_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("dark");
        QTest::newRow("white") << QColor(Qt::white) << false;
        QTest::newRow("light grey") << QColor(0xec, 0xec, 0xec) << false;
        QTest::newRow("dark grey") << QColor(0x2d, 0x2d, 0x2d) << true;
        QTest::newRow("black") << QColor(Qt::black) << true;
    }

    void coloursFollowTheBackground()
    {
        QFETCH(QColor, background);
        QFETCH(bool, dark);
        MarkdownBlockModel model;
        // One line gives a token for each role checked below: `let` is a keyword, `1` a number,
        // `// <b>` a comment and the rest base text. The tag also shows that code is escaped.
        model.setText(QStringLiteral("```swift\nlet a = 1 // <b>\n```"));
        const QVariant highlighted = model.data(model.index(0), MarkdownBlockModel::HighlightedRole);

        const QString text = CodeBlockText::richText(highlighted, background);
        QVERIFY(text.contains(QStringLiteral("&lt;b&gt;")));
        for (CodeColor role : {CodeColor::base, CodeColor::keyword, CodeColor::number, CodeColor::comment}) {
            QVERIFY2(text.contains(CodePalette::color(role, dark)), qPrintable(text));
            // Finding the right colour is not enough: a mix of both variants would pass without
            // this check.
            QVERIFY2(!text.contains(CodePalette::color(role, !dark)), qPrintable(text));
        }
    }

    void onlyHighlightedCodeBecomesText()
    {
        MarkdownBlockModel model;
        model.setText(QStringLiteral("plain"));
        QCOMPARE(CodeBlockText::richText(model.data(model.index(0), MarkdownBlockModel::HighlightedRole), Qt::white),
                 QString());
        QCOMPARE(CodeBlockText::richText(QStringLiteral("<b>not code</b>"), Qt::white), QString());
    }
};

QTEST_GUILESS_MAIN(TestCodeBlockText)
#include "tst_codeblocktext.moc"
