import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Light, dark, or whatever the desktop uses: for every window, at once.
Pane {
    id: row
    objectName: "appearanceRow"

    topPadding: DesignTokens.spacingS
    bottomPadding: DesignTokens.spacingXs
    leftPadding: DesignTokens.spacingL
    rightPadding: DesignTokens.spacingL
    background: null

    RowLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingM

        FormLabel {
            text: qsTr("Appearance")
        }
        FormComboBox {
            objectName: "appearancePicker"
            Layout.preferredWidth: DesignTokens.menuMinimumWidth
            model: Appearance.schemeLabels
            currentIndex: Appearance.scheme
            onActivated: index => Appearance.scheme = index
            Accessible.name: qsTr("Appearance")
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
