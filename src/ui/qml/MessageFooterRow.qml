import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's last row, 4 points below its box: a copy button and its "Copy" / "Copied" word,
// which copies too, the mark of a reply that did not end normally ("Stopped"), then the message's
// actions: Continue a reply cut at its token limit, Regenerate a reply, Edit a user message, and
// "New conversation from here". They wait while a reply streams.
BubbleRow {
    id: footer

    required property string content
    required property bool cutForLength
    required property CopyFeedback copier
    required property string endingText
    required property ChatViewModel chat
    required property ProviderStore providers
    required property var attachments

    readonly property bool idle: !chat.isStreaming
    readonly property bool editing: chat.editingMessageId === messageId

    implicitHeight: line.y + line.height

    MessageAttachments {
        id: files
        x: footer.boxX
        y: 4
        width: footer.boxWidth
        attachments: footer.attachments
        chat: footer.chat
    }

    Row {
        id: line
        objectName: "footer"
        x: footer.boxX
        y: (files.visible ? files.height + 6 : 0) + 4
        spacing: 6

        CopyButton {
            objectName: "footerCopyButton"
            anchors.verticalCenter: parent.verticalCenter
            copied: footer.copier.copied
            toolTipText: qsTr("Copy Markdown")
            onClicked: footer.copier.copy(footer.content)
        }
        Label {
            objectName: "copyLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: footer.copier.copied ? qsTr("Copied") : qsTr("Copy")
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: footer.secondary

            TapHandler {
                onTapped: footer.copier.copy(footer.content)
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
        Label {
            objectName: "endingLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.endingText.length > 0
            text: qsTr("· %1").arg(footer.endingText)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: footer.secondary
        }
        Button {
            objectName: "continueButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.cutForLength
            enabled: footer.idle
            flat: true
            padding: 4
            text: qsTr("Continue")
            font: TranscriptFonts.caption
            ToolTip.text: qsTr("The reply stopped at its length limit; ask for the rest")
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            onClicked: footer.chat.continueWithSelectedProvider(footer.messageId, footer.providers)
        }
        IconButton {
            objectName: "regenerateButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.role === "assistant"
            enabled: footer.idle
            flat: true
            padding: 2
            iconFile: "refresh.svg"
            iconSize: 12
            icon.color: footer.secondary
            toolTipText: qsTr("Regenerate")
            onClicked: footer.chat.regenerateWithSelectedProvider(footer.messageId, footer.providers)
        }
        IconButton {
            objectName: "editButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.role === "user" && !footer.editing
            enabled: footer.idle
            flat: true
            padding: 2
            iconFile: "pencil.svg"
            iconSize: 12
            icon.color: footer.secondary
            toolTipText: qsTr("Edit")
            onClicked: footer.chat.beginEdit(footer.messageId)
        }
        IconButton {
            objectName: "forkButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: footer.idle
            flat: true
            padding: 2
            iconFile: "new-chat.svg"
            iconSize: 12
            icon.color: footer.secondary
            toolTipText: qsTr("New conversation from here")
            onClicked: footer.chat.forkFromMessage(footer.messageId)
        }
    }
}
