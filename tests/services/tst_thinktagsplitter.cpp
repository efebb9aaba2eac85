/*
 * Checks that ThinkTagSplitter separates the reasoning inside a leading <think> block from the
 * answer after it, however the stream is cut into pieces. The helper split() feeds the pieces to a
 * fresh splitter and joins the outputs, so the table rows describe whole replies and say nothing
 * of timing. The last test calls push() directly to check what comes out at each step. In both,
 * finish() comes after the last push() and hands over what was still held back.
 */
#include "services/thinktagsplitter.h"

#include <QTest>

namespace {

// The content fed as the given pieces, the outputs joined.
ThinkTagSplitter::Pieces split(const QStringList &pieces)
{
    // The splitter keeps its state between pushes, so each reading needs a new one.
    ThinkTagSplitter splitter;
    ThinkTagSplitter::Pieces joined;
    for (const QString &piece : pieces) {
        const ThinkTagSplitter::Pieces out = splitter.push(piece);
        joined.reasoning += out.reasoning;
        joined.text += out.text;
    }
    // Without this call a held-back partial tag would be missing: "<thi" comes out as text only
    // once the stream is known to have ended.
    const ThinkTagSplitter::Pieces rest = splitter.finish();
    return {joined.reasoning + rest.reasoning, joined.text + rest.text};
}

} // namespace

class TestThinkTagSplitter : public QObject
{
    Q_OBJECT
private slots:
    void splitsWhereverThePiecesAreCut_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reasoning");
        QTest::addColumn<QString>("text");

        // Line breaks inside the reasoning are kept, while white space between the closing tag and
        // the answer is dropped.
        QTest::newRow("reasoning then answer") << "<think>\nsteps\n</think>\n\nAnswer."
                                               << "\nsteps\n"
                                               << "Answer.";
        QTest::newRow("white space before the tag") << " \n<think>x</think>y"
                                                    << "x"
                                                    << "y";
        QTest::newRow("no tag") << "Plain answer."
                                << ""
                                << "Plain answer.";
        // The first six characters match the opening tag, but "i" stands where ">" must be, so
        // everything held so far has to come out again as text.
        QTest::newRow("a longer tag is text") << "<thinking>a</thinking>"
                                              << ""
                                              << "<thinking>a</thinking>";
        // The tag counts only at the start, with nothing but white space before it.
        QTest::newRow("tag later is text") << "a <think>b</think>"
                                           << ""
                                           << "a <think>b</think>";
        QTest::newRow("upper case is text") << "<THINK>a</THINK>b"
                                            << ""
                                            << "<THINK>a</THINK>b";
        QTest::newRow("unterminated reasoning") << "<think>still going"
                                                << "still going"
                                                << "";
        // An unfinished tag goes to the side it was found on: here to the text, and in the next
        // row, "</thin", to the reasoning.
        QTest::newRow("stream ends inside the opening tag") << "<thi"
                                                            << ""
                                                            << "<thi";
        QTest::newRow("stream ends inside the closing tag") << "<think>a</thin"
                                                            << "a</thin"
                                                            << "";
        // The lone "<" is followed at once by the real closing tag, so after a failed match the
        // search must resume at the second "<" and not skip past it.
        QTest::newRow("markup inside the reasoning") << "<think>1 < 2 </ok> <</think>ans"
                                                     << "1 < 2 </ok> <"
                                                     << "ans";
        QTest::newRow("empty reasoning") << "<think></think>answer"
                                         << ""
                                         << "answer";
        QTest::newRow("a second closing tag is text") << "<think>a</think>b</think>"
                                                      << "a"
                                                      << "b</think>";
        // White space before a tag is dropped, but when no tag follows it is the whole text and
        // must come back unchanged.
        QTest::newRow("only white space") << "\n \n"
                                          << ""
                                          << "\n \n";
        QTest::newRow("white space inside the answer stays") << "<think>a</think> b \n c "
                                                             << "a"
                                                             << "b \n c ";
        // Each emoji takes two UTF-16 code units, so some cuts fall inside a pair and the halves
        // must meet again in the joined output.
        QTest::newRow("emoji across pieces")
            << QString::fromUtf8("<think>🌟</think>🚦 go") << QString::fromUtf8("🌟") << QString::fromUtf8("🚦 go");
    }

    // Every cut into three pieces (tags split at any two places, empty pieces included) gives the
    // same reading, and so does one code unit at a time.
    void splitsWhereverThePiecesAreCut()
    {
        QFETCH(QString, content);
        QFETCH(QString, reasoning);
        QFETCH(QString, text);
        const ThinkTagSplitter::Pieces expected {reasoning, text};

        // Both bounds include content.size(), which gives the empty pieces. A content of 4
        // characters is cut in 5 * 6 / 2 = 15 ways, so the work grows with the square of the
        // length.
        for (qsizetype i = 0; i <= content.size(); ++i) {
            for (qsizetype j = i; j <= content.size(); ++j) {
                const QStringList pieces {content.left(i), content.mid(i, j - i), content.mid(j)};
                const ThinkTagSplitter::Pieces got = split(pieces);
                // Stops at the first wrong cut, and the message names both positions so that the
                // case can be replayed.
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("cut at %1 and %2: reasoning \"%3\", text \"%4\"")
                                         .arg(i)
                                         .arg(j)
                                         .arg(got.reasoning, got.text)));
            }
        }
        QStringList units;
        // Iterating by QChar splits surrogate pairs too, which makes this the finest cut possible.
        for (const QChar c : content)
            units.append(QString(c));
        QCOMPARE(split(units), expected);
    }

    // Reasoning goes out as it comes, not only at the end: what is held back is at most a
    // possible tag.
    void reasoningStreamsBeforeTheClosingTag()
    {
        // One splitter serves all the calls below, and each expected value depends on the pushes
        // before it.
        ThinkTagSplitter splitter;
        // The trailing space goes out at once, as it can't begin a closing tag.
        QCOMPARE(splitter.push("<think>first "), (ThinkTagSplitter::Pieces {"first ", ""}));
        // The "</" is held back because it may start the closing tag.
        QCOMPARE(splitter.push("second</"), (ThinkTagSplitter::Pieces {"second", ""}));
        // Together with the held "</" this completes the tag, so neither half shows up in the
        // output and "Hi" is already answer text.
        QCOMPARE(splitter.push("think>Hi"), (ThinkTagSplitter::Pieces {"", "Hi"}));
        // The answer has begun, so its leading space is now kept, unlike white space directly
        // after the closing tag.
        QCOMPARE(splitter.push(" there"), (ThinkTagSplitter::Pieces {"", " there"}));
        // Nothing was held back, so finish() has nothing to add and must not repeat earlier
        // output.
        QCOMPARE(splitter.finish(), ThinkTagSplitter::Pieces {});
    }
};

QTEST_APPLESS_MAIN(TestThinkTagSplitter)
#include "tst_thinktagsplitter.moc"
