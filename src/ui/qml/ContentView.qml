import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The main window's content: the conversation sidebar, and beside it either the invitation to
// add a provider or the open conversation (header, transcript, composer); above them, while the
// history cannot be saved, a banner that says so.
Item {
    id: view

    required property ProviderStore store
    required property ConversationStore chats
    required property FileChooser fileChooser

    readonly property string windowTitle: controller.windowTitle

    signal openSettings()

    function newChat() {
        controller.newChat()
    }

    ContentController {
        id: controller
        objectName: "contentController"
        store: view.store
        chats: view.chats
        fileChooser: view.fileChooser
    }

    Component.onCompleted: controller.onShown()

    // Files dropped anywhere on the window go with the next message.
    DropArea {
        objectName: "attachmentDropArea"
        anchors.fill: parent
        z: 1
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            controller.chat.attachFiles(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }
    FindController {
        id: find
        objectName: "findController"
        messages: controller.chat.messages
        onNeedlesChanged: FindHighlights.setNeedles(view.Window.window, needles)
    }
    Shortcut {
        sequence: "Ctrl+K"
        onActivated: sidebarPane.focusSearch()
    }
    Shortcut {
        sequence: StandardKey.Find // qmllint disable unqualified
        onActivated: find.show()
    }
    Shortcut {
        sequence: "F3"
        onActivated: find.next()
    }
    Shortcut {
        sequence: "Shift+F3"
        onActivated: find.previous()
    }
    Shortcut {
        sequence: "Escape"
        enabled: find.active
        onActivated: find.close()
    }

    // Read out by a screen reader: a reply that ended, an error that appeared.
    Announcer {
        id: announcer
    }
    Connections {
        target: controller

        function onAnnouncement(text) {
            announcer.announce(text)
        }
    }

    // The window's keys for moving between conversations and to the composer.
    Shortcut {
        sequence: "Ctrl+PgUp"
        onActivated: controller.sidebar.selectAdjacent(-1)
    }
    Shortcut {
        sequence: "Ctrl+PgDown"
        onActivated: controller.sidebar.selectAdjacent(1)
    }
    Instantiator {
        model: 9
        delegate: Shortcut {
            required property int index
            sequence: "Ctrl+" + (index + 1)
            onActivated: controller.sidebar.select(index) // qmllint disable unqualified
        }
    }
    Shortcut {
        sequence: "Ctrl+L"
        onActivated: controller.focusComposer()
    }
    Shortcut {
        sequence: "Ctrl+Shift+C"
        onActivated: replyCopier.copy(controller.chat.lastReplyText())
    }
    CopyFeedback {
        id: replyCopier
    }

    Banner {
        id: saveProblemBanner
        objectName: "saveProblemBanner"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        text: controller.saveProblem
        onDismissed: controller.dismissSaveProblem()
    }

    Banner {
        id: historyBanner
        objectName: "historyNotice"
        anchors.top: saveProblemBanner.visible ? saveProblemBanner.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        text: controller.historyNotice
        onDismissed: controller.dismissHistoryNotice()
    }

    SplitView {
        anchors.top: historyBanner.visible ? historyBanner.bottom
                                           : saveProblemBanner.visible ? saveProblemBanner.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: Qt.Horizontal

        // A hairline between the sidebar and the conversation, easy to grab all the same.
        handle: Rectangle {
            implicitWidth: DesignTokens.hairline
            color: DesignTokens.border
            containmentMask: grip

            Item {
                id: grip
                x: -DesignTokens.spacingXs
                width: DesignTokens.hairline + 2 * DesignTokens.spacingXs
                height: parent.height
            }
        }

        ConversationSidebar {
            id: sidebarPane
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 240
            SplitView.maximumWidth: 320
            sidebar: controller.sidebar
            chats: view.chats
            onNewChatRequested: controller.newChat()
            onNewChatInFolderRequested: (folderID, systemPrompt) => controller.newChatInFolder(folderID, systemPrompt)
            onSearchOpened: text => find.open(text)
        }

        Item {
            SplitView.fillWidth: true
            SplitView.minimumWidth: 400

            EmptyProvidersView {
                anchors.fill: parent
                visible: !controller.hasProviders
                onOpenSettings: view.openSettings()
            }

            ColumnLayout {
                anchors.fill: parent
                visible: controller.hasProviders
                spacing: 0

                HeaderView {
                    Layout.fillWidth: true
                    header: controller.header
                    store: view.store
                    onOpenSettings: view.openSettings()
                }
                // What the header's refresh or export reported, where the user acted.
                Banner {
                    objectName: "headerNotice"
                    Layout.fillWidth: true
                    text: controller.header.notice
                    warning: controller.header.noticeIsError
                    onDismissed: controller.header.dismissNotice()
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: DesignTokens.hairline
                    color: DesignTokens.border
                }
                FindBar {
                    Layout.fillWidth: true
                    find: find
                }
                TranscriptView {
                    id: transcriptView
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    chat: controller.chat
                    scroll: controller.scroll
                    providers: view.store
                    onRetryRequested: controller.retry()

                    EmptyChatView {
                        anchors.fill: parent
                        header: controller.header
                        visible: controller.chat.messages.count === 0 && controller.chat.errorText.length === 0
                    }
                    Connections {
                        target: find

                        function onReveal(message) {
                            transcriptView.revealMessage(message)
                        }
                    }
                }
                ComposerView {
                    Layout.fillWidth: true
                    controller: controller
                }
            }
        }
    }

    RenameDialog {
        sidebar: controller.sidebar
    }
}
