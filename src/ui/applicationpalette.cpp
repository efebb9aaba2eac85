#include "applicationpalette.h"

#include "designtokens.h"
#include "engine/appearance.h"
#include "transcriptcolors.h"

#include <QGuiApplication>

namespace {
QPalette made(const QColor &window, const QColor &text, const QColor &base, const QColor &alternateBase,
              const QColor &button, const QColor &placeholder, const QColor &disabledText)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternateBase);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(110));
    palette.setColor(QPalette::Mid, button.darker(130));
    palette.setColor(QPalette::Dark, button.darker(160));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

// The desktop's palette, as it was before the program changed the application's.
QPalette desktop()
{
    static const QPalette original = QGuiApplication::palette();
    return original;
}
} // namespace

QPalette ApplicationPalette::light()
{
    const DesignScheme s = DesignTokens::lightScheme();
    return made(s.window, s.text, s.surface, QColor(0xf5, 0xf5, 0xf5), QColor(0xf4, 0xf4, 0xf4),
                QColor(0x6e, 0x6e, 0x73), QColor(0xa0, 0xa0, 0xa5));
}

QPalette ApplicationPalette::dark()
{
    const DesignScheme s = DesignTokens::darkScheme();
    return made(s.window, s.text, s.surface, QColor(0x2f, 0x2f, 0x33), s.raisedSurface, QColor(0x9a, 0x9a, 0xa0),
                QColor(0x6e, 0x6e, 0x73));
}

QPalette ApplicationPalette::withLinksAndToolTips(QPalette palette)
{
    const QColor link = TranscriptColors::link(palette.color(QPalette::Base));
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link);
    palette.setColor(QPalette::ToolTipBase, TranscriptColors::toolTipBase(palette.color(QPalette::Window)));
    palette.setColor(QPalette::ToolTipText, TranscriptColors::toolTipText(palette.color(QPalette::Window)));
    return palette;
}

void ApplicationPalette::apply(int scheme)
{
    const QPalette base = desktop();
    const QPalette chosen = scheme == Appearance::light ? light() : scheme == Appearance::dark ? dark() : base;
    const QPalette palette = withLinksAndToolTips(chosen);
    if (palette != QGuiApplication::palette())
        QGuiApplication::setPalette(palette);
}
