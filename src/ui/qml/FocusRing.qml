import QtQuick
import Orvane.Ui

// The keyboard focus mark of an item the style draws none for: an accent-coloured frame over
// its parent while `shown`.
Rectangle {
    objectName: "focusRing"

    property bool shown: false

    anchors.fill: parent
    visible: shown
    color: "transparent"
    radius: DesignTokens.radiusS
    border.width: 2 * DesignTokens.hairline
    border.color: DesignTokens.accent
    z: 100
}
