import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's first row: the role label, a reply's model, usage and cost, and a copy button (once there is
// text), 12 points below the message above it and 4 above the message's box.
BubbleRow {
    id: header

    required property string roleLabel
    required property string content
    required property string usageLabel
    required property string replyModel
    required property string costLabel
    required property bool firstMessage
    required property CopyFeedback copier

    readonly property bool hasContent: content.length > 0

    implicitHeight: line.y + line.height + 4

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
}
