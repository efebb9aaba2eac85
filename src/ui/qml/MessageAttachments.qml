import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A sent message's attachments: thumbnails of its images (a click opens the image in a viewer
// window) and chips for its files. A file gone from the attachment folder shows as missing.
Flow {
    id: list

    required property var attachments
    required property ChatViewModel chat

    spacing: DesignTokens.spacingS
    visible: attachments.length > 0

    Repeater {
        model: list.attachments

        delegate: Rectangle {
            id: item

            required property var modelData
            required property int index

            readonly property bool isImage: modelData.isImage
            readonly property bool missing: !list.chat.hasAttachment(modelData.digest) // qmllint disable unqualified
            readonly property url source: list.chat.attachmentFolder + modelData.digest // qmllint disable unqualified

            objectName: "messageAttachment-" + index

            function openViewer() {
                const window = viewer.createObject(null, { // qmllint disable unqualified
                    "source": item.source,
                    "name": item.modelData.name,
                    "digest": item.modelData.digest,
                    "chat": list.chat // qmllint disable unqualified
                })
                window.show()
            }
            width: isImage ? 120 : fileRow.implicitWidth + 12
            height: isImage ? 90 : 32
            radius: DesignTokens.radiusM
            color: DesignTokens.raisedSurface
            border.width: 1
            border.color: DesignTokens.border

            Image {
                id: thumbnail
                objectName: "messageThumbnail"
                visible: item.isImage
                anchors.fill: parent
                anchors.margins: 2
                source: item.isImage ? item.source : ""
                sourceSize.width: 240
                sourceSize.height: 180
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Label {
                anchors.centerIn: parent
                objectName: "missingImageLabel"
                visible: item.isImage && (item.missing || thumbnail.status === Image.Error)
                text: qsTr("%1 (missing)").arg(item.modelData.name)
                textFormat: Text.PlainText
                font: TranscriptFonts.caption
                width: parent.width - 8
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            TapHandler {
                enabled: item.isImage && thumbnail.status === Image.Ready
                onTapped: item.openViewer()
            }
            HoverHandler {
                enabled: item.isImage
                cursorShape: Qt.PointingHandCursor
            }
            RowLayout {
                id: fileRow
                visible: !item.isImage
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                spacing: DesignTokens.spacingXs
                IconButton {
                    enabled: false
                    iconFile: "file.svg"
                    iconSize: 14
                    icon.color: DesignTokens.text
                }
                Label {
                    text: item.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    Layout.maximumWidth: 200
                }
                Label {
                    objectName: "attachmentDetail"
                    text: item.missing ? qsTr("missing") : item.modelData.detail
                    textFormat: Text.PlainText
                    font: TranscriptFonts.caption
                    color: DesignTokens.secondaryText
                }
            }
        }
    }

    Component {
        id: viewer
        ImageViewerWindow {}
    }
}
