#include "applicationpalette.h"
#include "designtokens.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestDesignTokens : public QObject
{
    Q_OBJECT

private slots:
    void contrastFormula_data();
    void contrastFormula();
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void followsTheApplicationPalette();
};

void TestDesignTokens::contrastFormula_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x77, 0x33, 0x99) << QColor(0x77, 0x33, 0x99) << 1.0;
    // Mid grey: the curve's linear part would give a very different figure.
    QTest::newRow("grey 0x77 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // Green weighs far more than blue.
    QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
    QTest::newRow("pure blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestDesignTokens::contrastFormula()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(qreal, expected);
    QVERIFY2(qAbs(DesignTokens::contrast(a, b) - expected) < 0.01,
             qPrintable(QString::number(DesignTokens::contrast(a, b))));
}

void TestDesignTokens::textReadsOnItsBackground_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    for (const bool dark : {false, true}) {
        const DesignScheme s = dark ? DesignTokens::darkScheme() : DesignTokens::lightScheme();
        const char *scheme = dark ? "dark" : "light";
        const QList<std::pair<const char *, QColor>> texts = {{"text", s.text}, {"secondary text", s.secondaryText}};
        const QList<std::pair<const char *, QColor>> backgrounds = {{"window", s.window},
                                                                    {"surface", s.surface},
                                                                    {"raised surface", s.raisedSurface},
                                                                    {"code background", s.codeBackground},
                                                                    {"code header", s.codeHeader}};
        for (const auto &[textName, text] : texts)
            for (const auto &[backgroundName, background] : backgrounds)
                QTest::addRow("%s: %s on %s", scheme, textName, backgroundName) << text << background;
        for (const auto &[name, background] : {std::pair {"window", s.window}, std::pair {"surface", s.surface}}) {
            QTest::addRow("%s: error on %s", scheme, name) << s.error << background;
            QTest::addRow("%s: warning on %s", scheme, name) << s.warning << background;
            QTest::addRow("%s: accent (links) on %s", scheme, name) << s.accent << background;
        }
        for (const auto &[name, background] :
             {std::pair {"window", s.window}, std::pair {"surface", s.surface},
              std::pair {"raised surface", s.raisedSurface}, std::pair {"code background", s.codeBackground}})
            QTest::addRow("%s: link on %s", scheme, name) << s.link << background;
        // Links also sit in the user's bubble: its accent tint laid over the window.
        ApplicationPalette::apply(dark ? 2 : 1);
        const QColor tint = DesignTokens().userBubble();
        const auto over = [&](qreal top, qreal below) { return top * tint.alphaF() + below * (1 - tint.alphaF()); };
        const QColor bubble
            = QColor::fromRgbF(over(tint.redF(), s.window.redF()), over(tint.greenF(), s.window.greenF()),
                               over(tint.blueF(), s.window.blueF()));
        QTest::addRow("%s: link on the user's bubble", scheme) << s.link << bubble;
        QTest::addRow("%s: text on the user's bubble", scheme) << s.text << bubble;
        QTest::addRow("%s: accent text on accent", scheme) << s.accentText << s.accent;
        QTest::addRow("%s: selected text on selection", scheme) << s.selectionText << s.selection;
    }
}

void TestDesignTokens::textReadsOnItsBackground()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    const qreal ratio = DesignTokens::contrast(foreground, background);
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(QStringLiteral("%1 on %2: %3:1").arg(foreground.name(), background.name()).arg(ratio, 0, 'f', 2)));
}

void TestDesignTokens::followsTheApplicationPalette()
{
    ApplicationPalette::apply(1);
    DesignTokens tokens;
    QVERIFY(!tokens.dark());
    QCOMPARE(tokens.text(), DesignTokens::lightScheme().text);

    QSignalSpy changed(&tokens, &DesignTokens::schemeChanged);
    ApplicationPalette::apply(2);
    QCOMPARE(changed.count(), 1);
    QVERIFY(tokens.dark());
    QCOMPARE(tokens.window(), DesignTokens::darkScheme().window);
    QCOMPARE(tokens.text(), DesignTokens::darkScheme().text);

    ApplicationPalette::apply(1);
    QVERIFY(!tokens.dark());
    QCOMPARE(tokens.surface(), DesignTokens::lightScheme().surface);
}

QTEST_MAIN(TestDesignTokens)
#include "tst_designtokens.moc"
