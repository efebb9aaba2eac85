import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A small icon-only button: its tooltip text is also its accessible name, and it takes
// keyboard focus like any other control. The module's own line icon is drawn when there is one,
// so every button of the window speaks one style; a theme icon stands in only where the module
// has none. Quiet until hovered (a rounded fill), faded while disabled.
ToolButton {
    id: button

    property string toolTipText
    property string iconName
    property string iconFile
    property int iconSize: DesignTokens.iconSizeM

    display: AbstractButton.IconOnly
    text: toolTipText
    icon.name: iconFile.length > 0 ? "" : iconName
    icon.source: iconFile.length > 0 ? Qt.resolvedUrl("icons/" + iconFile) : ""
    icon.width: iconSize
    icon.height: iconSize
    icon.color: hovered || visualFocus ? DesignTokens.text : DesignTokens.secondaryText
    padding: DesignTokens.spacingS
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.35
    Accessible.name: toolTipText

    background: Rectangle {
        implicitWidth: DesignTokens.controlHeight
        implicitHeight: DesignTokens.controlHeight
        radius: DesignTokens.radiusM
        color: button.down || button.checked ? DesignTokens.selectedFill
                                             : button.hovered ? DesignTokens.hoverFill : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: DesignTokens.accent
    }

    HintToolTip {
        text: button.toolTipText
        visible: button.toolTipText.length > 0 && (button.hovered || button.visualFocus)
    }
}
