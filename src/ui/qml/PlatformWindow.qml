import QtQuick
import Orvane.Ui

// A window in the program's palette (ApplicationPalette: the design tokens' light or dark scheme,
// as the settings choose or as the desktop is), for its controls as well as its plain items: Qt
// 6.4's Fusion controls keep a light palette of their own, which on a dark scheme would put light
// controls on dark windows. Every window of the program is one.
Window {
    readonly property SystemPalette normalPalette: SystemPalette {
        colorGroup: SystemPalette.Active
    }
    readonly property SystemPalette disabledPalette: SystemPalette {
        colorGroup: SystemPalette.Disabled
    }

    Component.onCompleted: ApplicationPalette.apply(Appearance.scheme)
    Connections {
        target: Appearance

        function onSchemeChanged() {
            ApplicationPalette.apply(Appearance.scheme)
        }
    }

    color: DesignTokens.window

    palette.window: normalPalette.window
    palette.windowText: normalPalette.windowText
    palette.base: normalPalette.base
    palette.alternateBase: normalPalette.alternateBase
    palette.text: normalPalette.text
    palette.placeholderText: normalPalette.placeholderText
    palette.button: normalPalette.button
    palette.buttonText: normalPalette.buttonText
    palette.light: normalPalette.light
    palette.midlight: normalPalette.midlight
    palette.mid: normalPalette.mid
    palette.dark: normalPalette.dark
    palette.shadow: normalPalette.shadow
    palette.highlight: normalPalette.highlight
    palette.highlightedText: normalPalette.highlightedText
    // The system palette object has no link or tooltip roles: the same tokens, taken directly.
    palette.link: DesignTokens.link
    palette.linkVisited: DesignTokens.link
    palette.toolTipBase: DesignTokens.raisedSurface
    palette.toolTipText: DesignTokens.text

    palette.disabled.window: disabledPalette.window
    palette.disabled.windowText: disabledPalette.windowText
    palette.disabled.base: disabledPalette.base
    palette.disabled.alternateBase: disabledPalette.alternateBase
    palette.disabled.text: disabledPalette.text
    palette.disabled.placeholderText: disabledPalette.placeholderText
    palette.disabled.button: disabledPalette.button
    palette.disabled.buttonText: disabledPalette.buttonText
    palette.disabled.light: disabledPalette.light
    palette.disabled.midlight: disabledPalette.midlight
    palette.disabled.mid: disabledPalette.mid
    palette.disabled.dark: disabledPalette.dark
    palette.disabled.shadow: disabledPalette.shadow
    palette.disabled.highlight: disabledPalette.highlight
    palette.disabled.highlightedText: disabledPalette.highlightedText
}
