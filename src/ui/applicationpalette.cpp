/*
 * Builds a palette from a design scheme and installs it on the application. apply() chooses
 * between light(), dark() and following(), which fetch a scheme, and of() turns that scheme into
 * colours. of() first fills the three groups alike and then overrides roles of the disabled one,
 * so that order must stay.
 */
#include "applicationpalette.h"

#include "engine/appearance.h"

#include <QGuiApplication>

namespace {
// `a` over `b` at `share`: the faded colours of disabled controls, and the style's bevels.
QColor mixed(const QColor &a, const QColor &b, qreal share)
{
    // The two shares add up to 1, so each channel stays between its inputs: at 0.45, black over
    // white gives 0.55. Alpha is not passed on, which makes the result opaque.
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

// The desktop's palette, as it was before the program changed the application's.
QPalette desktop()
{
    static const QPalette original = QGuiApplication::palette();
    return original;
}
} // namespace

QPalette ApplicationPalette::of(const DesignScheme &s)
{
    const bool dark = s.window.lightnessF() < 0.5;
    // Buttons stand off the window: lighter than it in both schemes, as raised things are.
    const QColor button = s.raisedSurface;
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, s.window);
        palette.setColor(group, QPalette::WindowText, s.text);
        palette.setColor(group, QPalette::Base, s.surface);
        palette.setColor(group, QPalette::AlternateBase, s.raisedSurface);
        palette.setColor(group, QPalette::Text, s.text);
        palette.setColor(group, QPalette::PlaceholderText, s.secondaryText);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, s.text);
        palette.setColor(group, QPalette::BrightText, s.selectionText);
        // In a dark scheme the light edge is the button colour with 12% of the text colour mixed
        // in; a light scheme uses the surface colour.
        palette.setColor(group, QPalette::Light, dark ? mixed(s.text, button, 0.12) : s.surface);
        palette.setColor(group, QPalette::Midlight, mixed(s.border, button, 0.5));
        palette.setColor(group, QPalette::Mid, s.border);
        palette.setColor(group, QPalette::Dark, mixed(s.secondaryText, s.border, 0.5));
        // Shadows and the dimming behind a modal dialog are dark in both schemes.
        palette.setColor(group, QPalette::Shadow, dark ? s.surface.darker(250) : mixed(s.text, s.window, 0.6));
        palette.setColor(group, QPalette::Highlight, s.selection);
        palette.setColor(group, QPalette::HighlightedText, s.selectionText);
        palette.setColor(group, QPalette::Link, s.link);
        palette.setColor(group, QPalette::LinkVisited, s.link);
        palette.setColor(group, QPalette::ToolTipBase, s.raisedSurface);
        palette.setColor(group, QPalette::ToolTipText, s.text);
    }
    // Disabled controls fade into the window; their text is still legible but clearly quieter.
    const QColor faded = mixed(s.text, s.window, 0.45);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        // Placeholder and entered text share one colour here, unlike in the other two groups,
        // where the placeholder has the secondary text colour.
        palette.setColor(QPalette::Disabled, role, faded);
    }
    // A disabled field takes the window's own colour, so its fill no longer stands out.
    palette.setColor(QPalette::Disabled, QPalette::Base, s.window);
    palette.setColor(QPalette::Disabled, QPalette::Button, mixed(s.raisedSurface, s.window, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, s.border);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, faded);
    palette.setColor(QPalette::Disabled, QPalette::Link, faded);
    return palette;
}

QPalette ApplicationPalette::light()
{
    return of(DesignTokens::lightScheme());
}

QPalette ApplicationPalette::dark()
{
    return of(DesignTokens::darkScheme());
}

QPalette ApplicationPalette::following(const QPalette &desktop)
{
    // Only the desktop's active window colour is read; its other colours have no influence on the
    // choice.
    return of(DesignTokens::forWindow(desktop.color(QPalette::Active, QPalette::Window)));
}

void ApplicationPalette::apply(int scheme)
{
    // Any value other than light or dark follows the desktop, unknown numbers included.
    const QPalette palette = scheme == Appearance::light ? light()
        : scheme == Appearance::dark                     ? dark()
                                                         : following(desktop());
    // Setting a palette can send change events to the windows, so an equal one is left in place.
    if (palette != QGuiApplication::palette())
        QGuiApplication::setPalette(palette);
}
