import QtQuick
import QtQuick.Controls
import Orvane.Ui

// The open conversation's messages, oldest first, as one list of rows (each message's header,
// the pieces of its Markdown blocks and its footer) built only as they come into view, then the
// last error in red and the bottom anchor (the list's footer) that every programmatic scroll
// targets. The list's scroll handle reports its geometry and the user's scrolling to the scroll
// follower, and the view tells it when a message arrives, the last one grows or an error shows;
// while the follower does not follow, a round button brings back the end.
Item {
    id: transcript
    objectName: "transcriptView"

    required property ChatViewModel chat
    required property ScrollController scroll
    required property ProviderStore providers

    // The error row's Retry was pressed.
    signal retryRequested()

    // Brings the first row of that message (a row of chat.messages) to the top, as finding does.
    function revealMessage(message) {
        const row = rowModel.firstRowOf(message)
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Beginning)
    }

    Rectangle {
        anchors.fill: parent
        color: DesignTokens.surface
    }

    ListView {
        id: list
        objectName: "transcriptList"

        // Bottom edge of the anchor, from the top of the visible viewport.
        readonly property real bottomOffset: footerItem ? footerItem.y + footerItem.height - contentY : 0

        anchors.fill: parent
        clip: true
        topMargin: DesignTokens.spacingM
        bottomMargin: DesignTokens.spacingM
        // Rows a little above and below the viewport are kept ready for scrolling.
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        model: TranscriptRowModel {
            id: rowModel
            messages: transcript.chat.messages
        }
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
        }

        delegate: TranscriptRowChooser {
            copiers: copyFeedback
            chat: transcript.chat
            providers: transcript.providers
        }

        // Qt 6.4's qmllint does not follow ids into the footer; they resolve at run time.
        footer: Column {
            width: ListView.view.width
            topPadding: ListView.view.count > 0 ? DesignTokens.spacingM : 0
            spacing: DesignTokens.spacingM

            ErrorRow {
                width: parent.width
                chat: transcript.chat // qmllint disable unqualified
                onRetryRequested: transcript.retryRequested() // qmllint disable unqualified
            }
            Item {
                objectName: "bottomAnchor"
                width: parent.width
                height: 1
            }
        }
    }

    CopyFeedbackPool {
        id: copyFeedback
    }

    // Reports the list to the follower and carries out its scroll requests.
    ListScrollHandle {
        id: handle
        controller: transcript.scroll
        streaming: transcript.chat.isStreaming
        bottomOffset: list.bottomOffset
        viewportHeight: list.height
        contentY: list.contentY
        originY: list.originY
        contentHeight: list.contentHeight
        topMargin: list.topMargin
        bottomMargin: list.bottomMargin
        moving: list.moving
        scrollBarPressed: scrollBar.pressed

        onLayoutRequested: list.forceLayout()
        onPositionAtEndRequested: list.positionViewAtEnd()
        onContentYRequested: contentY => list.contentY = contentY
    }

    // Echoes of the follower's scrolls last until their frames are drawn (slow frames on a busy machine).
    Connections {
        target: transcript.Window.window

        function onAfterAnimating() {
            transcript.scroll.frameDrawn()
        }
    }

    Connections {
        target: transcript.chat.messages

        function onCountChanged() {
            transcript.scroll.handleMessageCountChange()
        }
        function onLastContentLengthChanged() {
            transcript.scroll.handleLastMessageGrowth(transcript.chat.isStreaming)
        }
    }

    Connections {
        target: transcript.chat

        function onErrorTextChanged() {
            if (transcript.chat.errorText.length > 0)
                transcript.scroll.revealError()
        }
    }

    RoundButton {
        id: jumpButton
        objectName: "jumpButton"

        readonly property bool shown: !transcript.scroll.autoScroll

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: DesignTokens.spacingM
        padding: DesignTokens.spacingS
        display: AbstractButton.IconOnly
        icon.source: "icons/arrow-down.svg"
        icon.width: DesignTokens.iconSizeM
        icon.height: DesignTokens.iconSizeM
        icon.color: hovered ? DesignTokens.text : DesignTokens.secondaryText
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("Scroll to the end")

        enabled: shown
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.6
        Behavior on opacity {
            NumberAnimation {
                duration: DesignTokens.durationMedium
                easing.type: Easing.OutQuad
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: DesignTokens.durationMedium
                easing.type: Easing.OutQuad
            }
        }

        background: Rectangle {
            implicitWidth: DesignTokens.controlHeight + DesignTokens.spacingS
            implicitHeight: implicitWidth
            radius: width / 2
            color: jumpButton.hovered ? DesignTokens.hoverFill : DesignTokens.raisedSurface
            border.width: DesignTokens.hairline
            border.color: DesignTokens.border
        }

        onClicked: transcript.scroll.jumpToBottom()
    }
}
