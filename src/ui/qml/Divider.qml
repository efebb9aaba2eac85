import QtQuick
import QtQuick.Layouts
import Orvane.Ui

// A one-pixel rule between two parts of a window.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: DesignTokens.hairline
    implicitHeight: DesignTokens.hairline
    color: DesignTokens.border
}
