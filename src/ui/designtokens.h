#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One scheme's colours. Every text colour here reads on the backgrounds it is drawn on
// (window, surface, raised surface, code background and header) at 4.5:1 or better.
struct DesignScheme
{
    QColor window;
    QColor surface;
    QColor raisedSurface;
    QColor text;
    QColor secondaryText;
    QColor accent;
    QColor accentText;
    QColor border;
    QColor codeBackground;
    QColor codeHeader;
    QColor error;
    QColor warning;
    QColor selection;
    QColor selectionText;
    QColor success;
    QColor link;
    QColor hoverFill;
    QColor selectedFill;
};

// The views' colours, spacing, radii, type sizes and durations, in one place. The colours follow
// the application's palette: the dark scheme when its window is dark, the light one otherwise.
class DesignTokens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(QColor window READ window NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor text READ text NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY schemeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY schemeChanged)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY schemeChanged)
    Q_PROPERTY(QColor border READ border NOTIFY schemeChanged)
    Q_PROPERTY(QColor codeBackground READ codeBackground NOTIFY schemeChanged)
    // The bar above a code block (its language and copy button).
    Q_PROPERTY(QColor codeHeader READ codeHeader NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY schemeChanged)
    Q_PROPERTY(QColor selection READ selection NOTIFY schemeChanged)
    Q_PROPERTY(QColor selectionText READ selectionText NOTIFY schemeChanged)
    // A finished check or a saved form.
    Q_PROPERTY(QColor success READ success NOTIFY schemeChanged)
    // Links in rendered Markdown: reads on the window, the raised surface and the user's bubble.
    Q_PROPERTY(QColor link READ link NOTIFY schemeChanged)
    // A tint of the accent behind the user's messages.
    Q_PROPERTY(QColor userBubble READ userBubble NOTIFY schemeChanged)
    // Under a list row or a quiet button the pointer is over; text and secondary text read on it.
    Q_PROPERTY(QColor hoverFill READ hoverFill NOTIFY schemeChanged)
    // A quiet accent tint under the selected row of a list; text and secondary text read on it.
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY schemeChanged)

    Q_PROPERTY(int spacingXs MEMBER spacingXs CONSTANT)
    Q_PROPERTY(int spacingS MEMBER spacingS CONSTANT)
    Q_PROPERTY(int spacingM MEMBER spacingM CONSTANT)
    Q_PROPERTY(int spacingL MEMBER spacingL CONSTANT)
    Q_PROPERTY(int spacingXl MEMBER spacingXl CONSTANT)
    Q_PROPERTY(int radiusS MEMBER radiusS CONSTANT)
    Q_PROPERTY(int radiusM MEMBER radiusM CONSTANT)
    Q_PROPERTY(int radiusL MEMBER radiusL CONSTANT)
    // Borders and dividers, and the accent bars beside quotes and reasoning.
    Q_PROPERTY(int hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(int barWidth MEMBER barWidth CONSTANT)
    Q_PROPERTY(int durationShort MEMBER durationShort CONSTANT)
    Q_PROPERTY(int durationMedium MEMBER durationMedium CONSTANT)
    // Icon sizes: small marks, the toolbars' buttons, an empty state's large mark.
    Q_PROPERTY(int iconSizeS MEMBER iconSizeS CONSTANT)
    Q_PROPERTY(int iconSizeM MEMBER iconSizeM CONSTANT)
    Q_PROPERTY(int iconSizeL MEMBER iconSizeL CONSTANT)
    // The height of a one-line control (buttons, fields, the composer's round button).
    Q_PROPERTY(int controlHeight MEMBER controlHeight CONSTANT)

    // Type scale, in points, from the system font's size.
    Q_PROPERTY(qreal bodySize READ bodySize CONSTANT)
    Q_PROPERTY(qreal smallSize READ smallSize CONSTANT)
    Q_PROPERTY(qreal codeSize READ codeSize CONSTANT)
    Q_PROPERTY(qreal heading1Size READ heading1Size CONSTANT)
    Q_PROPERTY(qreal heading2Size READ heading2Size CONSTANT)
    Q_PROPERTY(qreal heading3Size READ heading3Size CONSTANT)
    // The reading column's widest, in pixels: 46 lines' height of the system font (about 46 em).
    Q_PROPERTY(qreal readingColumnWidth READ readingColumnWidth CONSTANT)
    Q_PROPERTY(qreal bodyLineHeight MEMBER bodyLineHeight CONSTANT)
    // Between paragraphs and blocks: about 0.75 em.
    Q_PROPERTY(int blockSpacing READ blockSpacing CONSTANT)
    // The narrowest a menu is drawn, however short its entries.
    Q_PROPERTY(int menuMinimumWidth MEMBER menuMinimumWidth CONSTANT)
    // Widths of what floats over a window: a one-field prompt, a small form, a list; and a list's height.
    Q_PROPERTY(int dialogWidthS MEMBER dialogWidthS CONSTANT)
    Q_PROPERTY(int dialogWidthM MEMBER dialogWidthM CONSTANT)
    Q_PROPERTY(int dialogWidthL MEMBER dialogWidthL CONSTANT)
    Q_PROPERTY(int dialogListHeight MEMBER dialogListHeight CONSTANT)

public:
    static constexpr int spacingXs = 4;
    static constexpr int spacingS = 8;
    static constexpr int spacingM = 12;
    static constexpr int spacingL = 16;
    static constexpr int spacingXl = 24;
    static constexpr int radiusS = 4;
    static constexpr int radiusM = 8;
    static constexpr int radiusL = 12;
    static constexpr int hairline = 1;
    static constexpr int barWidth = 3;
    static constexpr int durationShort = 120;
    static constexpr int durationMedium = 200;
    static constexpr int iconSizeS = 12;
    static constexpr int iconSizeM = 16;
    static constexpr int iconSizeL = 40;
    static constexpr int controlHeight = 32;
    static constexpr qreal bodyLineHeight = 1.45;
    static constexpr qreal readingColumnEms = 46;
    static constexpr int menuMinimumWidth = 200;
    static constexpr int dialogWidthS = 340;
    static constexpr int dialogWidthM = 380;
    static constexpr int dialogWidthL = 520;
    static constexpr int dialogListHeight = 400;

    explicit DesignTokens(QObject *parent = nullptr);

    static DesignScheme lightScheme();
    static DesignScheme darkScheme();
    static DesignScheme forWindow(const QColor &window);
    // Whether text on that background needs the dark scheme's light colours.
    static bool isDark(const QColor &background);
    // WCAG 2 relative luminance and contrast ratio (1 to 21).
    static qreal luminance(const QColor &colour);
    static qreal contrast(const QColor &a, const QColor &b);

    bool dark() const { return m_dark; }
    QColor window() const { return scheme().window; }
    QColor surface() const { return scheme().surface; }
    QColor raisedSurface() const { return scheme().raisedSurface; }
    QColor text() const { return scheme().text; }
    QColor secondaryText() const { return scheme().secondaryText; }
    QColor accent() const { return scheme().accent; }
    QColor accentText() const { return scheme().accentText; }
    QColor border() const { return scheme().border; }
    QColor codeBackground() const { return scheme().codeBackground; }
    QColor codeHeader() const { return scheme().codeHeader; }
    QColor error() const { return scheme().error; }
    QColor warning() const { return scheme().warning; }
    QColor selection() const { return scheme().selection; }
    QColor selectionText() const { return scheme().selectionText; }
    QColor success() const { return scheme().success; }
    QColor link() const { return scheme().link; }
    QColor userBubble() const;
    QColor hoverFill() const { return scheme().hoverFill; }
    QColor selectedFill() const { return scheme().selectedFill; }

    // The type scale and spacings depend only on the application font.
    static qreal bodySize();
    static qreal smallSize();
    static qreal codeSize();
    static qreal heading1Size();
    static qreal heading2Size();
    static qreal heading3Size();
    static qreal readingColumnWidth();
    static int blockSpacing();

signals:
    void schemeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DesignScheme scheme() const;
    void follow();

    bool m_dark = false;
};
