import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Shown instead of the conversation while no provider is configured.
Pane {
    id: pane
    objectName: "emptyProvidersView"

    signal openSettings()

    background: Rectangle {
        color: DesignTokens.surface
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, pane.availableWidth, DesignTokens.readingColumnWidth * 0.6)
        spacing: DesignTokens.spacingM

        EmptyStateMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: DesignTokens.spacingXs
            file: "key"
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("No providers yet")
            font.weight: Font.DemiBold
            font.pointSize: DesignTokens.heading3Size
            color: DesignTokens.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Add a provider and paste your API key to start chatting.")
            lineHeight: DesignTokens.bodyLineHeight
            color: DesignTokens.secondaryText
        }
        PrimaryButton {
            objectName: "openSettingsButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: DesignTokens.spacingS
            text: qsTr("Open Settings")
            onClicked: pane.openSettings()
        }
    }
}
