import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Export and import of the whole configuration, with the outcome of the last one.
Pane {
    id: bar
    objectName: "backupBar"

    required property SettingsController settings

    // Asks for the export's options (the passphrase) before its save dialog.
    signal exportRequested()

    padding: DesignTokens.spacingXs
    leftPadding: DesignTokens.spacingL
    rightPadding: DesignTokens.spacingL
    background: null

    RowLayout {
        anchors.fill: parent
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
        PlainLabel {
            objectName: "backupNote"
            Layout.fillWidth: true
            visible: bar.settings.backupNote.length > 0
            text: bar.settings.backupNote
            // Names files, providers and the system's reasons: never markup.
            textFormat: Text.PlainText
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            Layout.fillWidth: true
            visible: bar.settings.backupNote.length === 0
        }
    }
}
