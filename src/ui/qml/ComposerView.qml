import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvane.Ui

// Where the next message is typed: a field that grows from one to six lines (longer text scrolls
// inside it), Return sends and Shift+Return breaks the line; beside it one round button, Send,
// or Stop while a reply streams. Sending is the window's send action; blank input and a running
// stream are for it to judge, so Return always calls it. The field, the files waiting to go and
// the buttons share one rounded box on the raised surface, in the reading column.
ColumnPane {
    id: composer
    objectName: "composerView"

    required property ContentController controller

    readonly property ChatViewModel chat: controller.chat

    topPadding: DesignTokens.spacingS
    bottomPadding: DesignTokens.spacingM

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

    Rectangle {
        id: box
        objectName: "composerBox"

        anchors.fill: parent
        implicitHeight: boxContent.implicitHeight + 2 * DesignTokens.spacingXs
        radius: DesignTokens.radiusL
        color: DesignTokens.raisedSurface
        // The box is the field's focus ring.
        border.width: input.activeFocus ? 2 : DesignTokens.hairline
        border.color: input.activeFocus ? DesignTokens.accent : DesignTokens.border

        ColumnLayout {
            id: boxContent

            anchors.fill: parent
            anchors.margins: DesignTokens.spacingXs
            spacing: DesignTokens.spacingXs

            AttachmentChips {
                Layout.fillWidth: true
                Layout.margins: DesignTokens.spacingXs
                chat: composer.chat
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: DesignTokens.spacingXs

                IconButton {
                    objectName: "attachButton"
                    Layout.alignment: Qt.AlignBottom
                    iconFile: "paperclip.svg"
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
                    background: null

                    TextArea {
                        id: input
                        objectName: "composerInput"

                        padding: DesignTokens.spacingS
                        leftPadding: DesignTokens.spacingXs
                        wrapMode: TextArea.Wrap
                        placeholderText: qsTr("Message…")
                        placeholderTextColor: DesignTokens.secondaryText
                        color: DesignTokens.text
                        selectionColor: DesignTokens.selection
                        selectedTextColor: DesignTokens.selectionText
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

                // Send, and Stop while a reply streams: one round accent button that keeps its
                // size and place, only its mark changes, so the field beside it stays where it is.
                RoundButton {
                    id: sendStop
                    objectName: composer.chat.isStreaming ? "stopButton" : "sendButton"

                    readonly property bool stops: composer.chat.isStreaming

                    Layout.alignment: Qt.AlignBottom
                    Layout.preferredWidth: DesignTokens.controlHeight
                    Layout.preferredHeight: DesignTokens.controlHeight
                    padding: 0
                    enabled: stops || composer.controller.canSend
                    display: AbstractButton.IconOnly
                    text: stops ? qsTr("Stop") : qsTr("Send")
                    icon.source: stops ? "icons/stop.svg" : "icons/send.svg"
                    icon.width: DesignTokens.iconSizeM
                    icon.height: DesignTokens.iconSizeM
                    icon.color: DesignTokens.accentText
                    opacity: enabled ? 1 : 0.4
                    Accessible.name: text
                    HintToolTip {
                        text: sendStop.text
                        visible: sendStop.hovered || sendStop.visualFocus
                    }
                    onClicked: stops ? composer.chat.stop() : composer.controller.send()

                    background: Rectangle {
                        radius: width / 2
                        color: sendStop.down ? Qt.darker(DesignTokens.accent, 1.15) : DesignTokens.accent
                        border.width: sendStop.visualFocus ? 2 : 0
                        border.color: DesignTokens.text
                    }
                }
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
