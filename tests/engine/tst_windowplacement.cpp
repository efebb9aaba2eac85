/*
 * Checks how a remembered window rectangle is fitted to a desktop, and that places are kept apart
 * by window name in the settings. The table test passes stored rectangles and desktops to the
 * static function; the other test writes through one object and reads through new ones, so the
 * value must travel through the settings.
 */
#include "engine/windowplacement.h"
#include "testhome.h"

#include <QSettings>
#include <QTest>

// A remembered window place, fitted to the desktop it opens on now.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
    void restoresWhatWasRemembered();
};

void TestWindowPlacement::fitted_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("expected");

    const QRect desktop(0, 0, 1600, 1000);
    QTest::newRow("fits") << QRect(100, 50, 900, 600) << desktop << QRect(100, 50, 900, 600);
    QTest::newRow("below the minimum") << QRect(100, 50, 300, 200) << desktop << QRect(100, 50, 760, 480);
    // The size is kept and the window moved back: 1600 - 900 = 700 across, 1000 - 600 = 400 down.
    QTest::newRow("past the right and bottom edges")
        << QRect(1400, 900, 900, 600) << desktop << QRect(700, 400, 900, 600);
    QTest::newRow("left of and above the desktop") << QRect(-500, -300, 900, 600) << desktop << QRect(0, 0, 900, 600);
    QTest::newRow("larger than the desktop") << QRect(10, 10, 3000, 2000) << desktop << QRect(0, 0, 1600, 1000);
    // This desktop spans x from -1920 to 1599, so a negative position is valid and stays.
    QTest::newRow("a desktop left of the primary screen")
        << QRect(-1200, 100, 900, 600) << QRect(-1920, 0, 3520, 1080) << QRect(-1200, 100, 900, 600);
    // The minimum size wins over the desktop, so the window ends up larger than the screen.
    QTest::newRow("a desktop smaller than the minimum")
        << QRect(0, 0, 900, 600) << QRect(0, 0, 700, 400) << QRect(0, 0, 760, 480);
}

void TestWindowPlacement::fitted()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, desktop);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::fitted(stored, QSize(760, 480), desktop), expected);
}

void TestWindowPlacement::restoresWhatWasRemembered()
{
    TestHome home;
    const QRect fallback(0, 0, 960, 640);
    const QRect desktop(0, 0, 1600, 1000);
    WindowPlacement main;
    main.setName(QStringLiteral("main"));
    QCOMPARE(main.restored(fallback, {760, 480}, desktop), fallback);

    main.remember(QRect(30, 40, 1000, 700));
    // An empty rectangle must not replace the place remembered just before.
    main.remember(QRect());
    WindowPlacement again;
    again.setName(QStringLiteral("main"));
    QCOMPARE(again.restored(fallback, {760, 480}, desktop), QRect(30, 40, 1000, 700));
    WindowPlacement other;
    other.setName(QStringLiteral("other"));
    QCOMPARE(other.restored(fallback, {760, 480}, desktop), fallback);

    // A value that is not a place is ignored.
    QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).setValue(QStringLiteral("windows/main.v1"), 7);
    // The same object returned the stored place above, so it must read the settings again on each
    // call.
    QCOMPARE(again.restored(fallback, {760, 480}, desktop), fallback);
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
