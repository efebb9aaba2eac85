import QtQuick
import QtQuick.Controls.impl
import Orvane.Ui

// The large mark of an empty state: a line icon in the accent on a round accent tint.
Rectangle {
    id: mark

    required property string file

    implicitWidth: DesignTokens.iconSizeL + 2 * DesignTokens.spacingL
    implicitHeight: implicitWidth
    radius: width / 2
    color: DesignTokens.selectedFill

    IconImage {
        anchors.centerIn: parent
        source: Qt.resolvedUrl("icons/" + mark.file + ".svg")
        sourceSize.width: DesignTokens.iconSizeL
        sourceSize.height: DesignTokens.iconSizeL
        color: DesignTokens.accent
    }
}
