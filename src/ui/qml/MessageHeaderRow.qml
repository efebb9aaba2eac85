import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's first row: the role label, "‹ 2/3 ›" when it has versions, a reply's model, usage
// and cost, and a copy button (once there is text), 12 points below the message above it and 4
// above the message's box; under them a reply's Thinking section, and the mark of a reply that
// ended early before any text came. While the message is edited, the editor sits here in the
// box's place.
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
    required property string reasoning
    required property string reasoningRichText
    required property bool thinking
    required property string thinkingLabel
    required property string endingText

    readonly property bool hasContent: content.length > 0
    readonly property bool editing: chat.editingMessageId === messageId

    // Where the row's own lines end; the editor, when open, comes below.
    readonly property real bodyBottom: thinkingSection.visible ? thinkingSection.y + thinkingSection.height + 6
                                                               : line.y + line.height + 4

    implicitHeight: bodyBottom + (editorLoader.active ? editorLoader.height + 6 : 0)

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
        Label {
            objectName: "headerEndingLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !header.hasContent && header.endingText.length > 0
            text: qsTr("· %1").arg(header.endingText)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
    }

    ThinkingSection {
        id: thinkingSection
        x: header.boxX
        y: line.y + line.height + 4
        width: header.boxWidth
        visible: header.thinkingLabel.length > 0
        reasoning: header.reasoning
        reasoningRichText: header.reasoningRichText
        thinking: header.thinking
        label: header.thinkingLabel
    }

    Loader {
        id: editorLoader
        x: header.boxX
        y: header.bodyBottom + 2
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
