import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A one-line field of a form or dialog: rounded, on the surface, its border the accent while it
// has the keyboard.
TextField {
    id: field

    selectByMouse: true
    color: DesignTokens.text
    placeholderTextColor: DesignTokens.secondaryText
    selectionColor: DesignTokens.selection
    selectedTextColor: DesignTokens.selectionText
    leftPadding: DesignTokens.spacingS
    rightPadding: DesignTokens.spacingS
    topPadding: DesignTokens.spacingXs
    bottomPadding: DesignTokens.spacingXs

    background: Rectangle {
        implicitHeight: DesignTokens.controlHeight
        radius: DesignTokens.radiusS
        color: field.enabled ? DesignTokens.surface : DesignTokens.window
        border.width: field.activeFocus ? 2 * DesignTokens.hairline : DesignTokens.hairline
        border.color: field.activeFocus ? DesignTokens.accent : DesignTokens.border
    }
}
