import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Export and import of the whole configuration, with the outcome of the last one under them.
Pane {
    id: bar
    objectName: "backupBar"

    required property SettingsController settings

    // Asks for the export's options (the passphrase) before its save dialog.
    signal exportRequested()

    padding: 0
    background: null

    ColumnLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: DesignTokens.spacingS

            QuietButton {
                objectName: "exportConfigButton"
                text: qsTr("Export Config…")
                onClicked: bar.exportRequested()
            }
            QuietButton {
                objectName: "importConfigButton"
                text: qsTr("Import Config…")
                onClicked: bar.settings.importConfig()
            }
            Item {
                Layout.fillWidth: true
            }
        }
        PlainLabel {
            objectName: "backupNote"
            Layout.fillWidth: true
            visible: bar.settings.backupNote.length > 0
            text: bar.settings.backupNote
            // Names files, providers and the system's reasons: never markup.
            textFormat: Text.PlainText
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
}
