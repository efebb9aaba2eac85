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

    padding: 8

    RowLayout {
        anchors.fill: parent
        spacing: 10

        Button {
            objectName: "exportConfigButton"
            text: qsTr("Export Config…")
            onClicked: bar.exportRequested()
        }
        Button {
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
            font.pixelSize: Math.round(bar.font.pixelSize * 0.85)
            color: bar.palette.placeholderText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            Layout.fillWidth: true
            visible: bar.settings.backupNote.length === 0
        }
    }
}
