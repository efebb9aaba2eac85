import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's first row. Above a reply, one small line close to it: the reply's model (or the
// role when the model is not known), "‹ 2/3 ›" when it has versions, its usage and cost, and the
// mark of a reply that ended early; under it the reply's Thinking section. A user's message
// needs no label (its bubble says who wrote it) and shows a line only for its versions, at the
// bubble's right. The row also keeps the turns apart: a gap above every message but the first.
// While the message is edited, the editor sits here in the box's place.
BubbleRow {
    id: header

    required property string roleLabel
    required property string usageLabel
    required property string replyModel
    required property string costLabel
    required property bool firstMessage
    required property int versionNumber
    required property int versionCount
    required property ChatViewModel chat
    required property ProviderStore providers
    required property string reasoning
    required property string reasoningRichText
    required property bool thinking
    required property string thinkingLabel
    required property string endingText

    readonly property bool editing: chat.editingMessageId === messageId
    readonly property real gap: firstMessage ? 0 : DesignTokens.spacingM
    readonly property bool lineShown: !fromUser || pager.visible

    // Where the row's own lines end; the editor, when open, comes below.
    readonly property real bodyBottom: thinkingSection.visible
        ? thinkingSection.y + thinkingSection.height + DesignTokens.spacingS
        : lineShown ? line.y + line.height + DesignTokens.spacingXs : gap

    implicitHeight: Math.ceil(bodyBottom + (editorLoader.active ? editorLoader.height + DesignTokens.spacingS : 0))
    Accessible.role: Accessible.Heading
    Accessible.name: roleLabel

    Row {
        id: line
        x: header.fromUser ? header.boxX + header.boxWidth - width : header.boxX
        y: header.gap
        spacing: DesignTokens.spacingS - 2
        visible: header.lineShown

        Label {
            objectName: "roleLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !header.fromUser && header.replyModel.length === 0
            text: header.roleLabel
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        Label {
            objectName: "replyModelLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !header.fromUser && header.replyModel.length > 0
            text: header.replyModel
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
        VersionPager {
            id: pager
            anchors.verticalCenter: parent.verticalCenter
            versionNumber: header.versionNumber
            versionCount: header.versionCount
            busy: header.chat.isStreaming
            onPaged: step => header.chat.pageVersion(header.messageId, step)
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
        Label {
            objectName: "endingLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: header.endingText.length > 0
            text: qsTr("· %1").arg(header.endingText)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: header.secondary
        }
    }

    ThinkingSection {
        id: thinkingSection
        x: header.boxX
        y: line.y + line.height + DesignTokens.spacingXs
        width: header.boxWidth
        visible: header.thinkingLabel.length > 0
        reasoning: header.reasoning
        reasoningRichText: header.reasoningRichText
        thinking: header.thinking
        label: header.thinkingLabel
    }

    Loader {
        id: editorLoader
        x: header.maxBoxX
        y: header.bodyBottom + 2
        width: header.maxBoxWidth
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
