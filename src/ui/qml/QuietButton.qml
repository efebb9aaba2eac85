import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A button for a view's other actions: rounded, on the raised surface with a hairline border, so
// it sits quietly beside the accent-filled primary one. A destructive one writes its label in the
// error colour.
Button {
    id: button

    property bool destructive: false

    focusPolicy: Qt.StrongFocus
    padding: DesignTokens.spacingXs
    leftPadding: DesignTokens.spacingM
    rightPadding: DesignTokens.spacingM
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.destructive ? DesignTokens.error : DesignTokens.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: DesignTokens.controlHeight
        radius: DesignTokens.radiusM
        color: button.down || button.checked ? DesignTokens.border : DesignTokens.raisedSurface
        border.width: button.visualFocus ? 2 * DesignTokens.hairline : DesignTokens.hairline
        border.color: button.visualFocus ? DesignTokens.accent
                    : button.hovered ? DesignTokens.secondaryText : DesignTokens.border

        Behavior on border.color {
            ColorAnimation {
                duration: DesignTokens.durationShort
            }
        }
    }
}
