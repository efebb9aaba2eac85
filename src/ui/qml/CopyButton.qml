import QtQuick
import QtQuick.Controls
import Orvane.Ui

// The small copy button of a message or a code block: a copy symbol, a check mark while the
// copy is fresh. Its tooltip text is also its accessible name.
ToolButton {
    id: button

    property bool copied: false
    property string toolTipText

    flat: true
    padding: 2
    display: AbstractButton.IconOnly
    text: toolTipText
    focusPolicy: Qt.StrongFocus
    icon.source: copied ? "icons/checkmark.svg" : "icons/copy.svg"
    icon.width: 12
    icon.height: 12
    icon.color: DesignTokens.secondaryText
    Accessible.name: toolTipText

    HintToolTip {
        text: button.toolTipText
        visible: button.hovered || button.visualFocus
    }
}
