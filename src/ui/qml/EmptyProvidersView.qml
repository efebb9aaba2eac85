import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl

// Shown instead of the conversation while no provider is configured.
Pane {
    id: pane
    objectName: "emptyProvidersView"

    signal openSettings()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, pane.availableWidth)
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: Qt.resolvedUrl("icons/key.svg")
            name: "dialog-password"
            sourceSize.width: 40
            sourceSize.height: 40
            color: pane.palette.placeholderText
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No providers yet")
            font.bold: true
            font.pixelSize: Math.round(pane.font.pixelSize * 1.15)
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Add a provider and paste your API key to start chatting.")
            color: pane.palette.placeholderText
        }
        Button {
            objectName: "openSettingsButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Open Settings")
            highlighted: true
            onClicked: pane.openSettings()
        }
    }
}
