/*
 * Runs LineSplitter over byte streams and compares the lines that push returns, and the bytes
 * takeRest hands back, with tables of expected values. Each _data method fills the rows for the
 * test it is named after, and QFETCH reads them by column name, so a column's name and type must
 * agree in both places. A splitter keeps state from one push to the next, so each cut starts with
 * a fresh one.
 */
#include "services/linesplitter.h"

#include <QTest>

class TestLineSplitter : public QObject
{
    Q_OBJECT
private slots:
    void splitsAtEveryCut_data();
    void splitsAtEveryCut();
    void refusesLinesOverTheLimit_data();
    void refusesLinesOverTheLimit();
};

void TestLineSplitter::splitsAtEveryCut_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("LF") << QByteArray("a\nbc\n\nd") << QList<QByteArray> {"a", "bc", ""} << QByteArray("d");
    QTest::newRow("CRLF") << QByteArray("a\r\nbc\r\n\r\n") << QList<QByteArray> {"a", "bc", ""} << QByteArray();
    QTest::newRow("lone CR") << QByteArray("a\rb\r\rc") << QList<QByteArray> {"a", "b", ""} << QByteArray("c");
    // A CR ends a line by itself, but CR LF counts as one terminator. Here the first CR ends "a"
    // and the pair ends an empty line; counting the LF separately would give a second empty line.
    QTest::newRow("CR then CRLF") << QByteArray("a\r\r\nb\n") << QList<QByteArray> {"a", "", "b"} << QByteArray();
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QList<QByteArray> {"a", ""} << QByteArray("b");
    QTest::newRow("UTF-8 kept whole") << QByteArray("h\xC3\xA9\n\xF0\x9F\x98\x8A") << QList<QByteArray> {"h\xC3\xA9"}
                                      << QByteArray("\xF0\x9F\x98\x8A");
}

// The same lines whichever way the bytes are cut into pieces.
void TestLineSplitter::splitsAtEveryCut()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, rest);

    // The bounds are inclusive, so the first and last rounds push one empty piece. The rounds
    // between also cut inside CR LF pairs and multi-byte characters.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        LineSplitter splitter;
        QList<QByteArray> got = splitter.push(stream.left(cut));
        got += splitter.push(stream.mid(cut));
        QCOMPARE(got, lines);
        QCOMPARE(splitter.takeRest(), rest);
    }
    LineSplitter byteByByte;
    QList<QByteArray> got;
    for (char c : stream)
        got += byteByByte.push(QByteArray(1, c));
    QCOMPARE(got, lines);
    QCOMPARE(byteByByte.takeRest(), rest);
}

void TestLineSplitter::refusesLinesOverTheLimit_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("lines"); // with a limit of 4 bytes
    QTest::addColumn<bool>("overflowed");

    QTest::newRow("at the limit") << QByteArray("abcd\nab") << QList<QByteArray> {"abcd"} << false;
    QTest::newRow("terminators not counted")
        << QByteArray("abcd\r\nabcd\r") << QList<QByteArray> {"abcd", "abcd"} << false;
    QTest::newRow("ended line over it") << QByteArray("ab\nabcde\nx\n") << QList<QByteArray> {"ab"} << true;
    QTest::newRow("unended rest over it") << QByteArray("ab\nabcde") << QList<QByteArray> {"ab"} << true;
    QTest::newRow("multi-byte characters count as bytes")
        << QByteArray("\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9\xC3\xA9") << QList<QByteArray> {"\xC3\xA9\xC3\xA9"} << true;
}

// However the bytes are cut, the lines before the long one come out and nothing after it.
void TestLineSplitter::refusesLinesOverTheLimit()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(bool, overflowed);

    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        LineSplitter splitter(4);
        QList<QByteArray> got = splitter.push(stream.left(cut));
        got += splitter.push(stream.mid(cut));
        // Ends a rest that is still open: "abcd\nab" now gives "abcd", "ab" and "more", one line
        // expected and two extra, so without overflow only the first lines.size() entries are
        // compared. After an overflow this push must add nothing.
        got += splitter.push("\nmore\n");
        QCOMPARE(splitter.hasOverflowed(), overflowed);
        if (overflowed) {
            QCOMPARE(got, lines);
            QCOMPARE(splitter.takeRest(), QByteArray());
        } else {
            QCOMPARE(got.mid(0, lines.size()), lines);
        }
    }
}

QTEST_APPLESS_MAIN(TestLineSplitter)
#include "tst_linesplitter.moc"
