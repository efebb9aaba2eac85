import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's first row: the role label, "‹ 2/3 ›" when it has versions, a reply's model, usage
// and cost, and a copy button (once there is text), 12 points below the message above it and 4
// above the message's box. While the message is edited, the editor sits here in the box's place.
BubbleRow {
    id: header

    required property string roleLabel
    required property string content
    required property string usageLabel
    required property string replyModel
    required property string costLabel
    required property bool firstMessage
    required property int versionNumber
    required property int versionCount
    required property CopyFeedback copier
    required property ChatViewModel chat
    required property ProviderStore providers

    readonly property bool hasContent: content.length > 0
    readonly property bool editing: chat.editingMessageId === messageId

    implicitHeight: line.y + line.height + 4 + (editorLoader.active ? editorLoader.height + 6 : 0)

    Row {
        id: line
        x: header.boxX
        y: header.firstMessage ? 0 : 12
        spacing: 6

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: header.roleLabel
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        VersionPager {
            anchors.verticalCenter: parent.verticalCenter
            versionNumber: header.versionNumber
            versionCount: header.versionCount
            busy: header.chat.isStreaming
            onPaged: step => header.chat.pageVersion(header.messageId, step)
        }
        Label {
            objectName: "replyModelLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.replyModel.length > 0
            text: qsTr("· %1").arg(header.replyModel)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        Label {
            objectName: "usageLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.usageLabel.length > 0
            text: qsTr("· %1").arg(header.usageLabel)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        Label {
            objectName: "costLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.costLabel.length > 0
            text: qsTr("· %1").arg(header.costLabel)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        CopyButton {
            objectName: "headerCopyButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.hasContent
            copied: header.copier.copied
            toolTipText: qsTr("Copy Markdown")
            onClicked: header.copier.copy(header.content)
        }
    }

    Loader {
        id: editorLoader
        x: header.boxX
        y: line.y + line.height + 6
        width: header.boxWidth
        active: header.editing
        // Qt 6.4's qmllint does not follow ids into the component; they resolve at run time.
        sourceComponent: MessageEditor {
            initialText: header.content // qmllint disable unqualified
            onSent: text => header.chat.resendEditedWithSelectedProvider(header.messageId, text, // qmllint disable unqualified
                                                                         header.providers) // qmllint disable unqualified
            onCancelled: header.chat.cancelEdit() // qmllint disable unqualified
        }
    }
}
