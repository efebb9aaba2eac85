import QtQuick
import QtQuick.Layouts
import Orvane.Ui

// A one-pixel rule between two parts of a window.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: 1
    implicitHeight: 1
    color: DesignTokens.border
}
