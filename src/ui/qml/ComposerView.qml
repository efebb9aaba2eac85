import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Where the next message is typed: a field that grows from one to six lines (longer text scrolls
// inside it), Return sends and Shift+Return breaks the line; beside it Send, or Stop while a
// reply streams. Sending is the window's send action; blank input and a running stream are for
// it to judge, so Return always calls it.
Pane {
    id: composer
    objectName: "composerView"

    required property ContentController controller

    readonly property ChatViewModel chat: controller.chat

    padding: 12

    Connections {
        target: composer.controller
        function onIsInputFocusedChanged() {
            if (composer.controller.isInputFocused)
                input.forceActiveFocus()
        }
    }

    FontMetrics {
        id: metrics
        font: input.font
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ScrollView {
            id: frame
            objectName: "composerFrame"

            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            Layout.preferredHeight: Math.min(input.implicitHeight,
                                             6 * metrics.lineSpacing + input.topPadding + input.bottomPadding)
            clip: true

            background: Rectangle {
                radius: 8
                color: palette.base
                border.width: 1
                border.color: TranscriptColors.secondaryFill(palette.windowText, 0.3)
            }

            TextArea {
                id: input
                objectName: "composerInput"

                padding: 8
                wrapMode: TextArea.Wrap
                placeholderText: qsTr("Message…")
                background: null
                text: composer.chat.input

                onTextChanged: composer.chat.input = text
                onActiveFocusChanged: composer.controller.isInputFocused = activeFocus
                Keys.onReturnPressed: event => composer.submit(event)
                Keys.onEnterPressed: event => composer.submit(event)
            }
        }

        Button {
            objectName: "stopButton"
            Layout.alignment: Qt.AlignBottom
            visible: composer.chat.isStreaming
            display: AbstractButton.IconOnly
            text: qsTr("Stop")
            icon.source: "icons/stop.svg"
            icon.width: 14
            icon.height: 14
            icon.color: palette.buttonText
            Accessible.name: text
            ToolTip.text: text
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            onClicked: composer.chat.stop()
        }

        ToolButton {
            objectName: "sendButton"
            Layout.alignment: Qt.AlignBottom
            visible: !composer.chat.isStreaming
            enabled: composer.controller.canSend
            flat: true
            padding: 2
            display: AbstractButton.IconOnly
            text: qsTr("Send")
            icon.source: "icons/send.svg"
            icon.width: 26
            icon.height: 26
            icon.color: palette.highlight
            opacity: enabled ? 1 : 0.35
            Accessible.name: text
            ToolTip.text: text
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            onClicked: composer.controller.send()
        }
    }

    // Shift+Return is left to the field, which breaks the line.
    function submit(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        controller.send()
    }
}
