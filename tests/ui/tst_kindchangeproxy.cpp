/*
 * Feeds a Markdown text and then a longer version of it to a block model, and checks which row
 * signals KindChangeProxy sends for the difference. Each data row gives both texts, the kinds
 * expected at the end and the row that should be replaced or changed in place. A
 * QAbstractItemModelTester watches the proxy throughout and fails the test if its signals and
 * contents disagree. The last test destroys the source model while the proxy is still in use.
 */
#include "kindchangeproxy.h"
#include "markdown/markdownblockmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// A growing reply seen through the proxy: a block that changes kind is replaced, one that only
// changes its text is changed in place, and the rows before it are not touched.
class TestKindChangeProxy : public QObject
{
    Q_OBJECT

private slots:
    void growthReplacesOnlyRowsThatChangeKind_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("replaced"); // row removed and inserted, -1 for none
        QTest::addColumn<int>("changed"); // row changed in place, -1 for none

        // Row 1 goes from paragraph to table, so it is removed and inserted again, while the total
        // stays at 2 rows.
        QTest::newRow("paragraph becomes a table")
            << "Intro\n\n| a | b |"
            << "Intro\n\n| a | b |\n|---|---|\n| 1 | 2 |" << QStringList {"paragraph", "table"} << 1 << -1;
        QTest::newRow("table grows a row")
            << "Intro\n\n| a | b |\n|---|---|\n| 1 | 2 |"
            << "Intro\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |" << QStringList {"paragraph", "table"} << -1 << 1;
        QTest::newRow("paragraph grows") << "Intro\n\nSome"
                                         << "Intro\n\nSome more" << QStringList {"paragraph", "paragraph"} << -1 << 1;
        // Here the heading stays as it is and a row is added behind it, so neither a replacement
        // nor a change is expected, just one insertion.
        QTest::newRow("new block after") << "# Title"
                                         << "# Title\n\n- item" << QStringList {"heading", "bullet"} << -1 << -1;
    }

    void growthReplacesOnlyRowsThatChangeKind()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, kinds);
        QFETCH(int, replaced);
        QFETCH(int, changed);

        MarkdownBlockModel blocks;
        KindChangeProxy proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&blocks);
        blocks.setText(before);
        const int rowsBefore = proxy.rowCount();

        // The spies start after the first text is in place, so the rows it inserted are not
        // counted.
        QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
        QSignalSpy dataChanged(&proxy, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        blocks.setText(after);

        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown.append(proxy.index(row).data(MarkdownBlockModel::KindRole).toString());
        QCOMPARE(shown, kinds);
        // A reset would also leave the right kinds in the list, so it has to be ruled out
        // separately.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), replaced < 0 ? 0 : 1);
        if (replaced >= 0) {
            // The arguments of rowsRemoved and rowsInserted are parent, first and last, so index 1
            // is the first row affected.
            QCOMPARE(removed.first().at(1).toInt(), replaced);
            QCOMPARE(inserted.first().at(1).toInt(), replaced);
        }
        // A replacement adds one insertion and each new row another: the paragraph that becomes a
        // table gives 1 + (2 - 2) = 1, the new block after the title 0 + (2 - 1) = 1.
        QCOMPARE(inserted.count(), (replaced < 0 ? 0 : 1) + (proxy.rowCount() - rowsBefore));
        QCOMPARE(dataChanged.count(), changed < 0 ? 0 : 1);
        if (changed >= 0) {
            // Top left and bottom right name the same row, so the change covers that row alone.
            QCOMPARE(dataChanged.first().at(0).toModelIndex().row(), changed);
            QCOMPARE(dataChanged.first().at(1).toModelIndex().row(), changed);
        }
        // The proxy reads through to the source.
        QCOMPARE(proxy.index(proxy.rowCount() - 1).data(MarkdownBlockModel::RichTextRole),
                 blocks.index(blocks.rowCount() - 1).data(MarkdownBlockModel::RichTextRole));
    }

    void sourceGoneLeavesAnEmptyList()
    {
        KindChangeProxy proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        {
            // The inner scope ends the source's life before that of the proxy and its tester,
            // which must then see the rows go.
            MarkdownBlockModel blocks;
            blocks.setText(QStringLiteral("# A\n\nB"));
            proxy.setSourceModel(&blocks);
            QCOMPARE(proxy.rowCount(), 2);
        }
        QCOMPARE(proxy.rowCount(), 0);
        QCOMPARE(proxy.sourceModel(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestKindChangeProxy)
#include "tst_kindchangeproxy.moc"
