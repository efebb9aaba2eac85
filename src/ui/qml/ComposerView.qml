import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Where the next message is typed: Return sends, Shift+Return breaks the line.
Pane {
    id: pane
    objectName: "composerView"

    required property ContentController controller

    padding: 12

    Connections {
        target: pane.controller
        function onIsInputFocusedChanged() {
            if (pane.controller.isInputFocused)
                input.forceActiveFocus()
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        TextField {
            id: input
            objectName: "composerInput"
            Layout.fillWidth: true
            placeholderText: qsTr("Message…")
            text: pane.controller.chat.input
            onTextEdited: pane.controller.chat.input = text
            onAccepted: pane.controller.send()
            onActiveFocusChanged: pane.controller.isInputFocused = activeFocus
        }
        Button {
            objectName: "sendButton"
            text: qsTr("Send")
            enabled: pane.controller.canSend && !pane.controller.chat.isStreaming
            onClicked: pane.controller.send()
        }
    }
}
