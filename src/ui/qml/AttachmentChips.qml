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

    spacing: DesignTokens.spacingS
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
            width: chipRow.implicitWidth + 2 * DesignTokens.spacingS
            height: chipRow.implicitHeight + 2 * DesignTokens.spacingXs
            radius: DesignTokens.radiusM
            color: DesignTokens.surface
            border.width: DesignTokens.hairline
            border.color: DesignTokens.border

            RowLayout {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                x: DesignTokens.spacingS
                spacing: DesignTokens.spacingS

                Image {
                    objectName: "chipThumbnail"
                    visible: chip.isImage
                    Layout.preferredWidth: DesignTokens.controlHeight
                    Layout.preferredHeight: DesignTokens.controlHeight
                    source: chip.isImage ? chips.chat.attachmentFolder + chip.digest : "" // qmllint disable unqualified
                    sourceSize.width: 64
                    sourceSize.height: 64
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                TintedIcon {
                    visible: !chip.isImage
                    file: "file"
                    size: DesignTokens.iconSizeM
                    Layout.preferredWidth: DesignTokens.controlHeight
                    Layout.preferredHeight: DesignTokens.controlHeight
                    fillMode: Image.Pad
                }
                ColumnLayout {
                    spacing: 0
                    Label {
                        text: chip.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: DesignTokens.text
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
                    iconSize: DesignTokens.iconSizeS
                    toolTipText: qsTr("Remove %1").arg(chip.name)
                    onClicked: chips.chat.removeAttachment(chip.index) // qmllint disable unqualified
                }
            }
        }
    }
}
