/*
 * Checks the colour schemes, and the palettes built from them, by measuring contrast. Data
 * functions turn the schemes and palettes into rows of colour pairs; test bodies reduce a pair to
 * one ratio through DesignTokens::contrast() and hold it against a floor. That formula is pinned
 * to known figures first, since the other ratios rest on it. Further tests switch the palette at
 * run time and compare palette roles with scheme fields. ApplicationPalette::apply() changes state
 * that outlives a test, so code here that reads live tokens applies a palette first.
 */
#include "applicationpalette.h"
#include "designtokens.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestDesignTokens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared and calls a slot ending in _data just before
    // its namesake, to fill the rows the namesake then runs on one by one.
    void contrastFormula_data();
    void contrastFormula();
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void codeFillStandsApart_data();
    void codeFillStandsApart();
    void followsTheApplicationPalette();
    void paletteRolesRead_data();
    void paletteRolesRead();
    void paletteIsTheSchemes_data();
    void paletteIsTheSchemes();
};

// The figures follow the WCAG ratio: (lighter luminance + 0.05) / (darker luminance + 0.05).
void TestDesignTokens::contrastFormula_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<qreal>("expected");
    // White has luminance 1 and black 0, so 1.05 / 0.05 = 21, the largest ratio possible.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // The lighter colour belongs on top of the fraction whichever argument it is; otherwise this
    // row would give 1/21, about 0.05.
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x77, 0x33, 0x99) << QColor(0x77, 0x33, 0x99) << 1.0;
    // Mid grey: the curve's linear part would give a very different figure.
    QTest::newRow("grey 0x77 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // Green weighs far more than blue.
    QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
    // Blue's weight is 0.0722, so 0.1222 / 0.05 = 2.44, while green's 0.7152 gives 0.7652 / 0.05 =
    // 15.3.
    QTest::newRow("pure blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestDesignTokens::contrastFormula()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(qreal, expected);
    // The expected figures are rounded, hence the tolerance: green on black is 15.304 against
    // 15.3. On failure the ratio actually computed is printed.
    QVERIFY2(qAbs(DesignTokens::contrast(a, b) - expected) < 0.01,
             qPrintable(QString::number(DesignTokens::contrast(a, b))));
}

// Builds 38 rows per scheme. A new scheme colour is not picked up by itself: it has to be added to
// one of the lists below to be checked.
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
                                                                    {"code header", s.codeHeader},
                                                                    {"hover fill", s.hoverFill},
                                                                    {"selected fill", s.selectedFill}};
        // Two texts on seven backgrounds give 14 rows, so both texts must read on the hover and
        // selected fills too.
        for (const auto &[textName, text] : texts)
            for (const auto &[backgroundName, background] : backgrounds)
                QTest::addRow("%s: %s on %s", scheme, textName, backgroundName) << text << background;
        // The status colours and the accent are held to the plain surfaces alone. Drawing one of
        // them on a code, hover or selected fill would need rows of its own here.
        for (const auto &[name, background] : {std::pair {"window", s.window}, std::pair {"surface", s.surface},
                                               std::pair {"raised surface", s.raisedSurface}}) {
            QTest::addRow("%s: error on %s", scheme, name) << s.error << background;
            QTest::addRow("%s: warning on %s", scheme, name) << s.warning << background;
            QTest::addRow("%s: success on %s", scheme, name) << s.success << background;
            QTest::addRow("%s: accent (links) on %s", scheme, name) << s.accent << background;
        }
        for (const auto &[name, background] :
             {std::pair {"window", s.window}, std::pair {"surface", s.surface},
              std::pair {"raised surface", s.raisedSurface}, std::pair {"code background", s.codeBackground}})
            QTest::addRow("%s: link on %s", scheme, name) << s.link << background;
        // The user's bubble holds links, text and quotes' secondary text: its accent tint laid over the
        // window and over the transcript's surface.
        ApplicationPalette::apply(dark ? 2 : 1);
        // The tint is read from a live DesignTokens object, which follows the application palette,
        // so the matching scheme has to be applied before this line.
        const QColor tint = DesignTokens().userBubble();
        // Ordinary alpha blending of one channel: a tint of 1.0 at alpha 0.2 over 0.5 gives 0.2 +
        // 0.4 = 0.6.
        const auto over = [&](qreal top, qreal below) { return top * tint.alphaF() + below * (1 - tint.alphaF()); };
        for (const auto &[name, below] : {std::pair {"window", s.window}, std::pair {"surface", s.surface}}) {
            // The blend is done before measuring because the ratio needs the colour that ends up
            // on screen; the result is opaque, as fromRgbF() defaults to full alpha.
            const QColor bubble = QColor::fromRgbF(over(tint.redF(), below.redF()), over(tint.greenF(), below.greenF()),
                                                   over(tint.blueF(), below.blueF()));
            QTest::addRow("%s: link on the user's bubble over the %s", scheme, name) << s.link << bubble;
            QTest::addRow("%s: text on the user's bubble over the %s", scheme, name) << s.text << bubble;
            QTest::addRow("%s: secondary text on the user's bubble over the %s", scheme, name)
                << s.secondaryText << bubble;
        }
        // These two text colours are meant for one fill each, so they are not paired with the
        // other backgrounds.
        QTest::addRow("%s: accent text on accent", scheme) << s.accentText << s.accent;
        QTest::addRow("%s: selected text on selection", scheme) << s.selectionText << s.selection;
    }
}

namespace {
// The row's foreground reads on its background at 4.5:1 or better.
void verifyReadable()
{
    // QFETCH finds the current row's columns by name, which lets two tests share this helper. Both
    // tables must therefore have QColor columns called "foreground" and "background".
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    const qreal ratio = DesignTokens::contrast(foreground, background);
    // 4.5 is the WCAG AA minimum for normal text. The message rounds to two decimals, so a ratio
    // of 4.496 fails although it prints as 4.50.
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(QStringLiteral("%1 on %2: %3:1").arg(foreground.name(), background.name()).arg(ratio, 0, 'f', 2)));
}
} // namespace

void TestDesignTokens::textReadsOnItsBackground()
{
    // A failed QVERIFY2 returns from the helper only, so anything added after this call would
    // still run for a failed row.
    verifyReadable();
}

// Inline code's chips and the code blocks are told apart from the transcript's surface and from
// a table's cells by their fill alone.
void TestDesignTokens::codeFillStandsApart_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("background");
    for (const bool dark : {false, true}) {
        const DesignScheme s = dark ? DesignTokens::darkScheme() : DesignTokens::lightScheme();
        const char *scheme = dark ? "dark" : "light";
        QTest::addRow("%s: code background on surface", scheme) << s.codeBackground << s.surface;
        QTest::addRow("%s: code background on raised surface", scheme) << s.codeBackground << s.raisedSurface;
    }
}

void TestDesignTokens::codeFillStandsApart()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, background);
    const qreal ratio = DesignTokens::contrast(fill, background);
    // A fill has to be noticed, not read, so the floor is far below that for text. Equal colours
    // give 1.0; luminances of 0.9 and 0.8 give 0.95 / 0.85 = 1.12, which passes.
    QVERIFY2(ratio >= 1.1,
             qPrintable(QStringLiteral("%1 on %2: %3:1").arg(fill.name(), background.name()).arg(ratio, 0, 'f', 2)));
}

void TestDesignTokens::followsTheApplicationPalette()
{
    // The start is set explicitly because the rows of textReadsOnItsBackground() leave the dark
    // palette applied.
    ApplicationPalette::apply(1);
    DesignTokens tokens;
    QVERIFY(!tokens.dark());
    QCOMPARE(tokens.text(), DesignTokens::lightScheme().text);

    // Attached after the first apply(), so it counts the switch to dark alone.
    QSignalSpy changed(&tokens, &DesignTokens::schemeChanged);
    ApplicationPalette::apply(2);
    // Read without waiting: the signal has to arrive before apply() returns, and once, not once
    // per colour.
    QCOMPARE(changed.count(), 1);
    QVERIFY(tokens.dark());
    QCOMPARE(tokens.window(), DesignTokens::darkScheme().window);
    QCOMPARE(tokens.text(), DesignTokens::darkScheme().text);

    // The way back is checked as well, on the same object, so tokens that could only turn dark
    // would fail.
    ApplicationPalette::apply(1);
    QVERIFY(!tokens.dark());
    QCOMPARE(tokens.surface(), DesignTokens::lightScheme().surface);
}

// The palette every control and popup draws with: each text role on the background it is drawn
// on, in the active and the inactive group (a window without focus must not fall back to the
// style's own light colours).
void TestDesignTokens::paletteRolesRead_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    using R = QPalette::ColorRole;
    // Each entry is a name, the foreground role and the background role, in that order.
    const QList<std::tuple<const char *, R, R>> pairs = {
        {"window text on window", R::WindowText, R::Window},
        {"text on base", R::Text, R::Base},
        {"text on alternate base", R::Text, R::AlternateBase},
        {"placeholder on base", R::PlaceholderText, R::Base},
        {"placeholder on window", R::PlaceholderText, R::Window},
        {"button text on button", R::ButtonText, R::Button},
        {"highlighted text on highlight", R::HighlightedText, R::Highlight},
        {"tooltip text on tooltip base", R::ToolTipText, R::ToolTipBase},
        {"link on base", R::Link, R::Base},
        {"link on window", R::Link, R::Window},
        {"bright text on highlight", R::BrightText, R::Highlight},
    };
    // Two palettes, two groups and 11 pairs make 44 rows. The disabled group is left out, as its
    // text is meant to be quieter; paletteIsTheSchemes() holds it to a lower floor.
    for (const bool dark : {false, true}) {
        const QPalette palette = dark ? ApplicationPalette::dark() : ApplicationPalette::light();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto &[name, foreground, background] : pairs)
                QTest::addRow("%s %s: %s", dark ? "dark" : "light", group == QPalette::Active ? "active" : "inactive",
                              name)
                    << palette.color(group, foreground) << palette.color(group, background);
    }
}

void TestDesignTokens::paletteRolesRead()
{
    verifyReadable();
}

void TestDesignTokens::paletteIsTheSchemes_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    // Only the Window role is set in the two made-up desktops, so a dark or light window colour
    // has to be enough for following() to choose the scheme.
    QPalette darkDesktop;
    darkDesktop.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QPalette lightDesktop;
    lightDesktop.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    QTest::newRow("light") << ApplicationPalette::light() << false;
    QTest::newRow("dark") << ApplicationPalette::dark() << true;
    QTest::newRow("following a dark desktop") << ApplicationPalette::following(darkDesktop) << true;
    QTest::newRow("following a light desktop") << ApplicationPalette::following(lightDesktop) << false;
}

// The palette holds the scheme's tokens, so controls, views and popups agree; disabled text is
// quieter than enabled text, yet not gone into its background.
void TestDesignTokens::paletteIsTheSchemes()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    const DesignScheme s = dark ? DesignTokens::darkScheme() : DesignTokens::lightScheme();
    // Without a group, color() reads the palette's current one, which is Active unless changed;
    // that is why the inactive window is checked separately below.
    QCOMPARE(palette.color(QPalette::Window), s.window);
    QCOMPARE(palette.color(QPalette::Base), s.surface);
    QCOMPARE(palette.color(QPalette::Text), s.text);
    QCOMPARE(palette.color(QPalette::PlaceholderText), s.secondaryText);
    QCOMPARE(palette.color(QPalette::Highlight), s.selection);
    QCOMPARE(palette.color(QPalette::Link), s.link);
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Window), s.window);
    // What dims the window behind a modal dialog darkens it, in dark as in light.
    QVERIFY(DesignTokens::luminance(palette.color(QPalette::Shadow)) < DesignTokens::luminance(s.window));
    // Enabled and disabled text are measured on the same ground, so the two ratios differ through
    // the text colour alone.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor disabled = palette.color(QPalette::Disabled, role);
        const QColor enabled = palette.color(QPalette::Active, role);
        const QColor ground = palette.color(QPalette::Disabled, QPalette::Window);
        QVERIFY2(DesignTokens::contrast(disabled, ground) < DesignTokens::contrast(enabled, ground),
                 qPrintable(disabled.name()));
        // The lower bound of the pair: with enabled text at 12:1, disabled text at 3:1 passes both
        // checks, while 1.5:1 is quieter but fails here.
        QVERIFY2(DesignTokens::contrast(disabled, ground) >= 2, qPrintable(disabled.name()));
    }
}

QTEST_MAIN(TestDesignTokens)
#include "tst_designtokens.moc"
