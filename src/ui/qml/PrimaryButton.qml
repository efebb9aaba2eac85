import QtQuick
import QtQuick.Controls
import Orvane.Ui

// The one button of a view that does its main job (Send, Save, Open Settings): filled with the
// accent and rounded, so it stands out from the plain buttons around it.
Button {
    id: button

    focusPolicy: Qt.StrongFocus
    padding: DesignTokens.spacingS
    leftPadding: DesignTokens.spacingL
    rightPadding: DesignTokens.spacingL
    // Faded whole when disabled: a faded fill under full-strength text reads muddy.
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: DesignTokens.accentText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 72
        implicitHeight: 30
        radius: DesignTokens.radiusM
        color: button.down ? Qt.darker(DesignTokens.accent, 1.15) : DesignTokens.accent
        border.width: button.visualFocus ? 2 : 0
        border.color: DesignTokens.text
    }
}
