import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Importing the chats of other services, with the progress of a running import, and the way to
// the snapshots of the history; the progress or the last outcome goes under the buttons.
Pane {
    id: bar
    objectName: "historyBar"

    required property HistoryController history

    // Asks to show the snapshot list.
    signal snapshotsRequested()

    padding: 0
    background: null

    ColumnLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: DesignTokens.spacingS

            QuietButton {
                objectName: "importChatsButton"
                text: qsTr("Import Chats…")
                enabled: !bar.history.importing
                onClicked: bar.history.importChats()
            }
            QuietButton {
                objectName: "snapshotsButton"
                text: qsTr("Snapshots…")
                enabled: !bar.history.importing
                onClicked: bar.snapshotsRequested()
            }
            Item {
                Layout.fillWidth: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: bar.history.importing
            spacing: DesignTokens.spacingS

            Label {
                text: bar.history.progress > 0 ? qsTr("Importing… %1%").arg(Math.round(bar.history.progress * 100))
                                               : qsTr("Reading the export…")
                font.pointSize: DesignTokens.smallSize
                color: DesignTokens.secondaryText
            }
            ProgressBar {
                objectName: "importProgress"
                Layout.fillWidth: true
                visible: bar.history.importing
                indeterminate: bar.history.progress === 0
                value: bar.history.progress
            }
            QuietButton {
                objectName: "cancelImportButton"
                visible: bar.history.importing
                text: qsTr("Cancel")
                onClicked: bar.history.cancelImport()
            }
        }
        PlainLabel {
            objectName: "historyNote"
            Layout.fillWidth: true
            visible: !bar.history.importing && bar.history.note.length > 0
            text: bar.history.note
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            ToolTip.text: bar.history.note
            ToolTip.visible: noteHover.hovered && truncated
            ToolTip.delay: 400
            HoverHandler {
                id: noteHover
            }
        }
    }
}
