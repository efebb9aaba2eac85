import QtQuick

// The keyboard focus mark of an item the style draws none for: a highlight-coloured frame over
// its parent while `shown`.
Rectangle {
    objectName: "focusRing"

    property bool shown: false

    anchors.fill: parent
    visible: shown
    color: "transparent"
    radius: 3
    border.width: 2
    border.color: palette.highlight
    z: 100
}
