/*
 * Checks which link strings LinkOpener accepts, one data row for each kind of link.
 */
#include "linkopener.h"

#include <QTest>

// Message text comes from a provider: only web and mail links may reach the desktop.
class TestLinkOpener : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebAndMailLinksOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.com/a?b=c" << true;
        // Schemes are case-insensitive, so upper case must not turn a web link away.
        QTest::newRow("http upper case") << "HTTP://example.com" << true;
        QTest::newRow("mailto") << "mailto:someone@example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "x-handler://run?cmd=rm" << false;
        // Without a scheme there is nothing to accept, so relative and empty links are refused.
        QTest::newRow("relative") << "docs/readme.md" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyWebAndMailLinksOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        QCOMPARE(LinkOpener::isOpenable(link), openable);
        // open is called just for refused links, so running the test never starts a browser or
        // mail program.
        if (!openable)
            QVERIFY(!LinkOpener::open(link));
    }
};

QTEST_GUILESS_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
