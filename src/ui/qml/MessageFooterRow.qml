import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's last row, under its box: its attachments, then one row of actions: Continue for
// a reply cut at its token limit (always shown), and the actions that show while the pointer is
// over the message, one of them has the keyboard or a copy is fresh: the copy button and its
// "Copy" / "Copied" word (which copies too), Regenerate a reply, Edit a user message, and "New
// conversation from here". Hidden, they keep their place and their turn in the Tab order, so
// nothing moves when they show. They wait while a reply streams. A user's row sits at the right.
BubbleRow {
    id: footer

    required property bool cutForLength
    required property CopyFeedback copier
    required property ChatViewModel chat
    required property ProviderStore providers
    required property var attachments

    readonly property bool idle: !chat.isStreaming
    readonly property bool editing: chat.editingMessageId === messageId
    readonly property bool actionsShown: hovered || copier.copied || actionFocus || actionHovered
    readonly property bool actionFocus: copyButton.activeFocus || regenerateButton.activeFocus
                                        || editButton.activeFocus || forkButton.activeFocus
    readonly property bool actionHovered: copyButton.hovered || regenerateButton.hovered || editButton.hovered
                                          || forkButton.hovered

    implicitHeight: Math.ceil(line.y + line.height)

    MessageAttachments {
        id: files
        x: footer.maxBoxX
        y: DesignTokens.spacingXs
        width: footer.maxBoxWidth
        layoutDirection: footer.fromUser ? Qt.RightToLeft : Qt.LeftToRight
        attachments: footer.attachments
        chat: footer.chat
    }

    Row {
        id: line
        objectName: "footer"
        x: footer.fromUser ? footer.boxX + footer.boxWidth - width : footer.boxX
        y: (files.visible ? files.height + DesignTokens.spacingS - 2 : 0) + DesignTokens.spacingXs
        spacing: DesignTokens.spacingXs

        QuietButton {
            objectName: "continueButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.cutForLength
            enabled: footer.idle
            text: qsTr("Continue")
            font: TranscriptFonts.caption
            ToolTip.text: qsTr("The reply stopped at its length limit; ask for the rest")
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            onClicked: footer.chat.continueWithSelectedProvider(footer.messageId, footer.providers)
        }

        Row {
            objectName: "messageActions"
            anchors.verticalCenter: parent.verticalCenter
            spacing: DesignTokens.spacingXs
            opacity: footer.actionsShown ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: DesignTokens.durationShort
                    easing.type: Easing.OutQuad
                }
            }

            CopyButton {
                id: copyButton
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
            ActionButton {
                id: regenerateButton
                objectName: "regenerateButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: footer.role === "assistant"
                enabled: footer.idle
                iconFile: "refresh.svg"
                toolTipText: qsTr("Regenerate")
                onClicked: footer.chat.regenerateWithSelectedProvider(footer.messageId, footer.providers)
            }
            ActionButton {
                id: editButton
                objectName: "editButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: footer.role === "user" && !footer.editing
                enabled: footer.idle
                iconFile: "pencil.svg"
                toolTipText: qsTr("Edit")
                onClicked: footer.chat.beginEdit(footer.messageId)
            }
            ActionButton {
                id: forkButton
                objectName: "forkButton"
                anchors.verticalCenter: parent.verticalCenter
                enabled: footer.idle
                iconFile: "new-chat.svg"
                toolTipText: qsTr("New conversation from here")
                onClicked: footer.chat.forkFromMessage(footer.messageId)
            }
        }
    }
}
