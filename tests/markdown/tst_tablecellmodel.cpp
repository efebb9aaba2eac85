/*
 * Feeds successive cell lists to one table cell model and records its signals as text, to prove
 * that each update touches just the rows that differ.
 */
#include "markdown/tablecellmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// A growing table's cells change by position: existing cells are left alone.
class TestTableCellModel : public QObject
{
    Q_OBJECT

private slots:
    void cellsChangeByPosition()
    {
        TableCellModel model;
        // The tester checks the model's signals and indexes at each change and reports a violation
        // as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList events;
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &) {
            events << QStringLiteral("changed %1").arg(from.row());
        });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
            events << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex &, int first, int last) {
            events << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { events << QStringLiteral("reset"); });

        // Filling the empty model counts as an insertion, not as a reset.
        model.setCells({"a", "b"});
        model.setCells({"a", "b", "c", ""});
        model.setCells({"a", "B", "c", "d"});
        model.setCells({"a"});
        // The third list differs in rows 1 and 3, so two separate changes arrive and row 2 stays
        // quiet; the last one cuts the tail, rows 1 to 3.
        QCOMPARE(events, (QStringList {"inserted 0-1", "inserted 2-3", "changed 1", "changed 3", "removed 1-3"}));
        QCOMPARE(model.index(0).data(TableCellModel::RichTextRole).toString(), QStringLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(TestTableCellModel)
#include "tst_tablecellmodel.moc"
