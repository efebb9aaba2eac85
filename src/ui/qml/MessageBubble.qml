import QtQuick
import QtQuick.Controls
import Orvane.Ui

// One message of the transcript: the role label, the usage of a reply and a copy button above a
// tinted box with the text drawn as Markdown, and below it a second copy button with its
// "Copy" / "Copied" label. The user's messages sit at the right, all others at the left, and no
// bubble comes closer than 40 points to the other edge. Copying takes the raw Markdown source.
Item {
    id: bubble

    required property string messageId
    required property string role
    required property string roleLabel
    required property string content
    required property string usageLabel

    readonly property bool fromUser: role === "user"
    readonly property bool hasContent: content.length > 0
    readonly property color secondary: TranscriptColors.secondary(palette.windowText)

    implicitHeight: column.implicitHeight
    objectName: "bubble-" + messageId

    CopyFeedback {
        id: copier
    }

    Column {
        id: column

        // 12 points of row padding on both sides and 40 kept free on the far side.
        width: Math.max(0, bubble.width - 24 - 40)
        x: bubble.fromUser ? bubble.width - 12 - width : 12
        spacing: 4

        Row {
            spacing: 6

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: bubble.roleLabel
                textFormat: Text.PlainText
                font: TranscriptFonts.caption
                color: bubble.secondary
            }
            Label {
                objectName: "usageLabel"
                anchors.verticalCenter: parent.verticalCenter
                visible: bubble.usageLabel.length > 0
                text: qsTr("· %1").arg(bubble.usageLabel)
                textFormat: Text.PlainText
                font: TranscriptFonts.caption
                color: bubble.secondary
            }
            CopyButton {
                objectName: "headerCopyButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: bubble.hasContent
                copied: copier.copied
                toolTipText: qsTr("Copy Markdown")
                onClicked: copier.copy(bubble.content)
            }
        }

        Rectangle {
            width: parent.width
            height: (bubble.hasContent ? markdown.implicitHeight : placeholder.implicitHeight) + 20
            radius: 10
            color: bubble.fromUser ? TranscriptColors.tint(palette.highlight, 0.18)
                                   : TranscriptColors.secondaryFill(palette.windowText, 0.12)

            MarkdownText {
                id: markdown
                x: 10
                y: 10
                width: parent.width - 20
                visible: bubble.hasContent
                text: bubble.content
            }
            Label {
                id: placeholder
                objectName: "placeholder"
                x: 10
                y: 10
                visible: !bubble.hasContent
                text: qsTr("…")
                color: bubble.secondary
            }
        }

        Row {
            objectName: "footer"
            visible: bubble.hasContent
            spacing: 6

            CopyButton {
                objectName: "footerCopyButton"
                anchors.verticalCenter: parent.verticalCenter
                copied: copier.copied
                toolTipText: qsTr("Copy Markdown")
                onClicked: copier.copy(bubble.content)
            }
            Label {
                objectName: "copyLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: copier.copied ? qsTr("Copied") : qsTr("Copy")
                font: TranscriptFonts.caption
                color: bubble.secondary
            }
        }
    }
}
