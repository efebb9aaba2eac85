import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvane.Ui

// Where the next message is typed: a field that grows from one to six lines (longer text scrolls
// inside it), Return sends and Shift+Return breaks the line; beside it one round button, Send,
// or Stop while a reply streams. Sending is the window's send action; blank input and a running
// stream are for it to judge, so Return always calls it.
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
        function onComposerFocusRequested() {
            input.forceActiveFocus()
        }
    }

    FontMetrics {
        id: metrics
        font: input.font
    }

    FileDialog {
        id: attachDialog
        title: qsTr("Attach Files")
        fileMode: FileDialog.OpenFiles
        onAccepted: composer.chat.attachFiles(selectedFiles)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

    AttachmentChips {
        Layout.fillWidth: true
        chat: composer.chat
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        IconButton {
            objectName: "attachButton"
            Layout.alignment: Qt.AlignBottom
            Layout.bottomMargin: 4
            iconFile: "paperclip.svg"
            icon.color: palette.windowText
            toolTipText: qsTr("Attach files")
            onClicked: attachDialog.open()
        }

        ScrollView {
            id: frame
            objectName: "composerFrame"

            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            Layout.preferredHeight: Math.min(input.implicitHeight,
                                             6 * metrics.lineSpacing + input.topPadding + input.bottomPadding)
            clip: true

            // The frame is the field's focus ring.
            background: Rectangle {
                radius: 8
                color: palette.base
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? palette.highlight : DesignTokens.border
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
                // Image data on the clipboard becomes an attachment; text pastes as usual.
                Keys.onPressed: event => {
                    if (!event.matches(StandardKey.Paste))
                        return
                    const png = ClipboardImage.png()
                    if (png.byteLength > 0) {
                        composer.chat.attachImageData(png, qsTr("Pasted image.png"))
                        event.accepted = true
                    }
                }
                Keys.onReturnPressed: event => composer.submit(event)
                Keys.onEnterPressed: event => composer.submit(event)
                // Tab moves on rather than typing a tab, as in every other field of the window.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Accessible.name: qsTr("Message")
                Accessible.description: hint.text

                HintToolTip {
                    text: hint.text
                    visible: input.activeFocus && input.text.length === 0
                    delay: 800
                }

                Text {
                    id: hint
                    visible: false
                    text: qsTr("Return sends, Shift+Return starts a new line, Tab moves on")
                }
            }
        }

        // Send, and Stop while a reply streams: one round button that keeps its size, so the
        // field beside it stays where it is.
        RoundButton {
            id: sendStop
            objectName: composer.chat.isStreaming ? "stopButton" : "sendButton"

            readonly property bool stops: composer.chat.isStreaming

            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            padding: 0
            enabled: stops || composer.controller.canSend
            display: AbstractButton.IconOnly
            text: stops ? qsTr("Stop") : qsTr("Send")
            icon.source: stops ? "icons/stop.svg" : "icons/send.svg"
            icon.width: stops ? 14 : 26
            icon.height: stops ? 14 : 26
            icon.color: stops ? palette.buttonText : palette.highlight
            opacity: enabled ? 1 : 0.35
            flat: !stops
            Accessible.name: text
            HintToolTip {
                text: sendStop.text
                visible: sendStop.hovered || sendStop.visualFocus
            }
            onClicked: stops ? composer.chat.stop() : composer.controller.send()
        }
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
