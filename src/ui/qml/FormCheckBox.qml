import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Orvane.Ui

// A check box of a form or dialog: a rounded box that fills with the accent when checked, its
// label wrapping rather than cut. The style's own box takes its outline from the window colour
// and disappears on the dark surface.
CheckBox {
    id: box

    spacing: DesignTokens.spacingS

    indicator: Rectangle {
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        implicitWidth: DesignTokens.iconSizeM + DesignTokens.spacingXs / 2
        implicitHeight: implicitWidth
        radius: DesignTokens.radiusS
        color: box.checked ? DesignTokens.accent : DesignTokens.surface
        border.width: box.visualFocus ? 2 * DesignTokens.hairline : DesignTokens.hairline
        border.color: box.checked || box.visualFocus ? DesignTokens.accent : DesignTokens.secondaryText
        opacity: box.enabled ? 1 : 0.45

        IconImage {
            anchors.centerIn: parent
            visible: box.checked
            source: Qt.resolvedUrl("icons/checkmark.svg")
            sourceSize.width: DesignTokens.iconSizeS
            sourceSize.height: DesignTokens.iconSizeS
            color: DesignTokens.accentText
        }
    }

    contentItem: Text {
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: DesignTokens.text
        opacity: box.enabled ? 1 : 0.45
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        leftPadding: box.indicator.width + box.spacing
    }
}
