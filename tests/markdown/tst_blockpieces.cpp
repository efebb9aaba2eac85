#include "markdown/blockpieces.h"

#include <QTest>

namespace {
QStringList texts(const QString &text, const QList<BlockPiece> &pieces)
{
    QStringList out;
    for (const BlockPiece &piece : pieces)
        out.append(text.mid(piece.start, piece.length));
    return out;
}
} // namespace

class TestBlockPieces : public QObject
{
    Q_OBJECT

private slots:
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("pieces");

        QTest::newRow("short") << "one line" << 8 << QStringList {"one line"};
        QTest::newRow("empty") << "" << 8 << QStringList {""};
        QTest::newRow("last line feed in reach") << "ab\ncd\nefgh" << 6 << QStringList {"ab\ncd", "efgh"};
        QTest::newRow("line feed right at the limit") << "abcdef\ngh" << 6 << QStringList {"abcdef", "gh"};
        QTest::newRow("empty code line kept") << "\nabcdefghij" << 6 << QStringList {"", "abcdef", "ghij"};
        QTest::newRow("after the last space") << "aa bb cc dd" << 7 << QStringList {"aa bb ", "cc dd"};
        QTest::newRow("after a sentence in the second half")
            << "one two. three four five" << 14 << QStringList {"one two. ", "three four ", "five"};
        QTest::newRow("not after a sentence in the first half")
            << "a. bb cc dd ee ff" << 12 << QStringList {"a. bb cc dd ", "ee ff"};
        QTest::newRow("one long word") << "abcdefghij" << 4 << QStringList {"abcd", "efgh", "ij"};
        QTest::newRow("surrogate pair kept whole")
            << QStringLiteral("abc\U0001F600def") << 4 << QStringList {"abc", QStringLiteral("\U0001F600de"), "f"};
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QStringList, pieces);
        QCOMPARE(texts(text, BlockPieces::cut(text, limit)), pieces);
    }

    // A growing text only ever changes its last piece, and the pieces with their dropped line
    // feeds give back the whole text.
    void growingTextKeepsItsEarlierPieces()
    {
        const QString text
            = QStringLiteral("first line of it\nword word word word\n\nand a verylongwordwithoutanyspace "
                             "\U0001F600\U0001F600 tail");
        const qsizetype limit = 7;
        const QList<BlockPiece> whole = BlockPieces::cut(text, limit);
        QString joined;
        for (const BlockPiece &piece : whole) {
            QVERIFY(piece.length <= limit);
            // Between two pieces lies nothing or the one line feed the cut dropped.
            const QString gap = text.mid(joined.size(), piece.start - joined.size());
            QVERIFY(gap.isEmpty() || gap == u"\n");
            joined += gap + text.mid(piece.start, piece.length);
        }
        QCOMPARE(joined, text);
        for (qsizetype size = 0; size <= text.size(); ++size) {
            const QList<BlockPiece> prefix = BlockPieces::cut(text.left(size), limit);
            QVERIFY(prefix.size() <= whole.size());
            for (qsizetype i = 0; i + 1 < prefix.size(); ++i)
                QCOMPARE(prefix[i], whole[i]);
        }
    }
};

QTEST_APPLESS_MAIN(TestBlockPieces)
#include "tst_blockpieces.moc"
