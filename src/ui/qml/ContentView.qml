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

    Banner {
        id: saveProblemBanner
        objectName: "saveProblemBanner"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        text: controller.saveProblem
        onDismissed: controller.dismissSaveProblem()
    }

    SplitView {
        anchors.top: saveProblemBanner.visible ? saveProblemBanner.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: Qt.Horizontal

        ConversationSidebar {
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 240
            SplitView.maximumWidth: 320
            sidebar: controller.sidebar
            chats: view.chats
            onNewChatRequested: controller.newChat()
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
                Divider {}
                TranscriptView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    chat: controller.chat
                    scroll: controller.scroll
                    providers: view.store
                }
                Divider {}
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
