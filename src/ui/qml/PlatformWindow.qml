import QtQuick
import Orvane.Ui

// A window in the program's palette (ApplicationPalette: the desktop's, or the light or dark one
// the settings chose), for its controls as well as its plain items: Qt 6.4's Fusion controls keep
// a light palette of their own, which on a dark desktop would put light controls on dark windows.
// Every window of the program is one.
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

    color: normalPalette.window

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
    palette.link: TranscriptColors.link(normalPalette.base)
    palette.linkVisited: TranscriptColors.link(normalPalette.base)
    palette.toolTipBase: TranscriptColors.toolTipBase(normalPalette.window)
    palette.toolTipText: TranscriptColors.toolTipText(normalPalette.window)

    palette.disabled.window: disabledPalette.window
    palette.disabled.windowText: disabledPalette.windowText
    palette.disabled.base: disabledPalette.base
    palette.disabled.text: disabledPalette.text
    palette.disabled.button: disabledPalette.button
    palette.disabled.buttonText: disabledPalette.buttonText
    palette.disabled.highlight: disabledPalette.highlight
    palette.disabled.highlightedText: disabledPalette.highlightedText
}
