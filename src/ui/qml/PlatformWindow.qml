import QtQuick
import Orvane.Ui

// A window in the desktop's palette, for its controls as well as its plain items: Qt 6.4's
// Fusion controls keep a light palette of their own, which on a dark desktop would put light
// controls on dark windows. When the settings choose Light or Dark instead of following the
// desktop, the window takes that scheme's own colours. Links and tooltips follow too (the
// style's pure blue links and light yellow tooltips do not belong on dark grey). Every window
// of the program is one.
Window {
    id: window

    readonly property SystemPalette normalPalette: SystemPalette {
        colorGroup: SystemPalette.Active
    }
    readonly property SystemPalette disabledPalette: SystemPalette {
        colorGroup: SystemPalette.Disabled
    }
    readonly property bool followsDesktop: Appearance.followsDesktop
    readonly property bool dark: followsDesktop ? TranscriptColors.isDark(normalPalette.window) : Appearance.chosenDark
    readonly property QtObject lightColors: QtObject {
        readonly property color window: "#efefef"
        readonly property color windowText: "#1d1d1f"
        readonly property color base: "#ffffff"
        readonly property color alternateBase: "#f5f5f5"
        readonly property color text: "#1d1d1f"
        readonly property color placeholderText: "#6e6e73"
        readonly property color button: "#f4f4f4"
        readonly property color buttonText: "#1d1d1f"
        readonly property color light: "#ffffff"
        readonly property color midlight: "#e3e3e3"
        readonly property color mid: "#b8b8b8"
        readonly property color dark: "#9f9f9f"
        readonly property color shadow: "#767676"
        readonly property color highlight: "#3d6fd6"
        readonly property color highlightedText: "#ffffff"
        readonly property color disabledText: "#a0a0a5"
    }
    readonly property QtObject darkColors: QtObject {
        readonly property color window: "#2b2b2e"
        readonly property color windowText: "#e8e8ea"
        readonly property color base: "#1f1f22"
        readonly property color alternateBase: "#2f2f33"
        readonly property color text: "#e8e8ea"
        readonly property color placeholderText: "#9a9aa0"
        readonly property color button: "#3a3a3e"
        readonly property color buttonText: "#e8e8ea"
        readonly property color light: "#4a4a4f"
        readonly property color midlight: "#404045"
        readonly property color mid: "#2f2f33"
        readonly property color dark: "#1a1a1c"
        readonly property color shadow: "#000000"
        readonly property color highlight: "#3d6fd6"
        readonly property color highlightedText: "#ffffff"
        readonly property color disabledText: "#6e6e73"
    }
    // The desktop's palette, or the chosen scheme's colours (the same names).
    readonly property var colors: followsDesktop ? normalPalette : dark ? darkColors : lightColors
    readonly property var disabledColors: followsDesktop ? disabledPalette : colors

    color: colors.window

    palette.window: colors.window
    palette.windowText: colors.windowText
    palette.base: colors.base
    palette.alternateBase: colors.alternateBase
    palette.text: colors.text
    palette.placeholderText: colors.placeholderText
    palette.button: colors.button
    palette.buttonText: colors.buttonText
    palette.light: colors.light
    palette.midlight: colors.midlight
    palette.mid: colors.mid
    palette.dark: colors.dark
    palette.shadow: colors.shadow
    palette.highlight: colors.highlight
    palette.highlightedText: colors.highlightedText
    palette.link: TranscriptColors.link(colors.base)
    palette.linkVisited: TranscriptColors.link(colors.base)
    palette.toolTipBase: TranscriptColors.toolTipBase(colors.window)
    palette.toolTipText: TranscriptColors.toolTipText(colors.window)

    palette.disabled.window: disabledColors.window
    palette.disabled.windowText: followsDesktop ? disabledPalette.windowText : colors.disabledText
    palette.disabled.base: disabledColors.base
    palette.disabled.text: followsDesktop ? disabledPalette.text : colors.disabledText
    palette.disabled.button: disabledColors.button
    palette.disabled.buttonText: followsDesktop ? disabledPalette.buttonText : colors.disabledText
    palette.disabled.highlight: disabledColors.highlight
    palette.disabled.highlightedText: disabledColors.highlightedText
}
