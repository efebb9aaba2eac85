import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The open conversation's messages, plainly, with the last error below them.
Pane {
    id: pane
    objectName: "transcriptView"

    required property ChatViewModel chat
    required property ScrollController scroll

    padding: 0

    ListView {
        id: list
        objectName: "transcriptList"
        anchors.fill: parent
        clip: true
        spacing: 8
        topMargin: 12
        bottomMargin: 12
        model: pane.chat.messages
        ScrollBar.vertical: ScrollBar {}

        delegate: ColumnLayout {
            id: message
            required property string roleLabel
            required property string content

            width: list.width
            spacing: 2

            Label {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: message.roleLabel
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: message.content.length > 0 ? message.content : "…"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }

        footer: Label {
            objectName: "errorRow"
            width: list.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 8
            visible: pane.chat.errorText.length > 0
            text: pane.chat.errorText
            color: "#d93025"
            wrapMode: Text.Wrap
        }
    }
}
