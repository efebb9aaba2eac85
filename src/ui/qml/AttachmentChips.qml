import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The files waiting to go with the next message: a chip each with a thumbnail or a file icon,
// the name, the size (a PDF's pages) and a remove button.
Flow {
    id: chips
    objectName: "attachmentChips"

    required property ChatViewModel chat

    spacing: 6
    visible: chat.attachments.count > 0

    Repeater {
        model: chips.chat.attachments

        delegate: Rectangle {
            id: chip

            required property int index
            required property string name
            required property string detail
            required property bool isImage
            required property string digest

            objectName: "attachmentChip-" + index
            width: chipRow.implicitWidth + 12
            height: 44
            radius: 6
            color: palette.base
            border.width: 1
            border.color: DesignTokens.border

            RowLayout {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                spacing: 6

                Image {
                    objectName: "chipThumbnail"
                    visible: chip.isImage
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    source: chip.isImage ? chips.chat.attachmentFolder + chip.digest : "" // qmllint disable unqualified
                    sourceSize.width: 64
                    sourceSize.height: 64
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                IconButton {
                    visible: !chip.isImage
                    enabled: false
                    iconFile: "file.svg"
                    iconSize: 20
                    icon.color: palette.windowText
                }
                ColumnLayout {
                    spacing: 0
                    Label {
                        text: chip.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        Layout.maximumWidth: 180
                    }
                    Label {
                        text: chip.detail
                        textFormat: Text.PlainText
                        font: TranscriptFonts.caption
                        color: DesignTokens.secondaryText
                    }
                }
                IconButton {
                    objectName: "removeAttachmentButton"
                    iconFile: "minus.svg"
                    iconSize: 12
                    toolTipText: qsTr("Remove %1").arg(chip.name)
                    onClicked: chips.chat.removeAttachment(chip.index) // qmllint disable unqualified
                }
            }
        }
    }
}
