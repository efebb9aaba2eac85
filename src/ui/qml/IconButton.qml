import QtQuick
import QtQuick.Controls

// A small icon-only button: its tooltip text is also its accessible name, and it takes
// keyboard focus like any other control. Disabled, it is drawn faded: theme icons keep their
// colours whatever the button's state. The theme icon is preferred; the module's own
// drawing stands in when the theme has none.
ToolButton {
    id: button

    property string toolTipText
    property string iconName
    property string iconFile
    property int iconSize: 16

    display: AbstractButton.IconOnly
    text: toolTipText
    icon.name: iconName
    icon.source: iconFile.length > 0 ? Qt.resolvedUrl("icons/" + iconFile) : ""
    icon.width: iconSize
    icon.height: iconSize
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.35
    Accessible.name: toolTipText

    HintToolTip {
        text: button.toolTipText
        visible: button.toolTipText.length > 0 && (button.hovered || button.visualFocus)
    }
}
