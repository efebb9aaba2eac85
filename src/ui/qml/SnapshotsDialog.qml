import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The snapshots of the history, newest first, with date, reason, size and conversation count.
// Restore replaces the history by the chosen one, after a snapshot of the current state.
Dialog {
    id: dialog
    objectName: "snapshotsDialog"

    required property HistoryController history

    title: qsTr("Snapshots of the history")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: DesignTokens.dialogWidthL
    height: DesignTokens.dialogListHeight
    focus: true
    padding: DesignTokens.spacingL
    topPadding: DesignTokens.spacingM
    background: PanelBackground {}
    header: DialogHeader {
        dialog: dialog
    }

    onAboutToShow: {
        dialog.history.refreshSnapshots()
        list.currentIndex = -1
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: DesignTokens.radiusM
            color: DesignTokens.surface
            border.color: DesignTokens.border

            ListView {
                id: list
                objectName: "snapshotList"
                anchors.fill: parent
                anchors.margins: DesignTokens.spacingXs
                clip: true
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                model: dialog.history.snapshots
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string takenAt
                    required property string reason
                    required property string size
                    required property string conversations

                    objectName: "snapshotRow" + row.index
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: ListView.view.currentIndex = row.index

                    background: Rectangle {
                        radius: DesignTokens.radiusS
                        color: row.highlighted ? DesignTokens.selectedFill
                             : row.hovered ? DesignTokens.hoverFill : "transparent"
                    }

                    FontMetrics {
                        id: sizeMetrics
                        font: row.font
                    }

                    contentItem: RowLayout {
                        spacing: DesignTokens.spacingM
                        PlainLabel {
                            text: row.takenAt
                            color: DesignTokens.text
                        }
                        PlainLabel {
                            Layout.fillWidth: true
                            text: row.reason
                            elide: Text.ElideRight
                            color: DesignTokens.text
                        }
                        PlainLabel {
                            text: row.conversations
                            color: DesignTokens.secondaryText
                        }
                        PlainLabel {
                            Layout.preferredWidth: sizeMetrics.averageCharacterWidth * 10
                            horizontalAlignment: Text.AlignRight
                            text: row.size
                            color: DesignTokens.secondaryText
                        }
                    }
                }
            }

            Label {
                anchors.centerIn: parent
                visible: list.count === 0
                text: qsTr("No snapshots yet. One is kept every day and before each import or restore.")
                width: parent.width - 2 * DesignTokens.spacingXl
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: DesignTokens.secondaryText
            }
        }

        PlainLabel {
            objectName: "snapshotNote"
            Layout.fillWidth: true
            visible: dialog.history.note.length > 0
            text: dialog.history.note
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
        }
    }

    footer: DialogButtonBox {
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingS
        spacing: DesignTokens.spacingS
        background: null
        PrimaryButton {
            objectName: "restoreSnapshotButton"
            text: qsTr("Restore")
            enabled: list.currentIndex >= 0
            onClicked: dialog.history.restore(list.currentIndex)
        }
        QuietButton {
            objectName: "closeSnapshotsButton"
            text: qsTr("Close")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
    }
}
