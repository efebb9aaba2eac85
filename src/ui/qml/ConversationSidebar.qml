import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Every stored conversation, newest first, with the new-chat button above the list.
Pane {
    id: pane

    required property SidebarController sidebar
    required property ConversationStore chats

    signal newChatRequested()

    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 4
            Layout.topMargin: 4
            Layout.bottomMargin: 4

            Label {
                Layout.fillWidth: true
                text: qsTr("Chats")
                font.bold: true
                color: palette.windowText
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "newChatButton"
                toolTipText: qsTr("New chat (Ctrl+N)")
                iconName: "document-new"
                iconFile: "new-chat.svg"
                onClicked: pane.newChatRequested()
            }
        }

        // Lists sit on the base colour, like the desktop's own lists.
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: palette.base

            ListView {
                id: list
                objectName: "conversationList"

                anchors.fill: parent
                clip: true
                focus: true
                activeFocusOnTab: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: pane.chats.model
                currentIndex: pane.sidebar.selectedRow
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBar {}

                Keys.onUpPressed: pane.sidebar.selectAdjacent(-1)
                Keys.onDownPressed: pane.sidebar.selectAdjacent(1)
                Keys.onDeletePressed: pane.sidebar.removeSelected()
                onActiveFocusChanged: pane.sidebar.listFocused = activeFocus
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F2) {
                        pane.sidebar.beginRenameSelected()
                        event.accepted = true
                    }
                }
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Conversations")

                FocusRing {
                    shown: list.activeFocus
                }
                Keys.onMenuPressed: if (currentItem) (currentItem as ConversationRow).openMenu()

                // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                delegate: ConversationRow {
                    id: conversationRow
                    width: ListView.view.width
                    selected: conversationRow.index === pane.sidebar.selectedRow // qmllint disable unqualified
                    onActivated: pane.sidebar.select(conversationRow.index) // qmllint disable unqualified
                    onMenuRequested: (x, y) => {
                        rowMenu.row = conversationRow.index
                        rowMenu.popup(conversationRow, x, y)
                    }
                }
            }
        }

        UndoNote {
            Layout.fillWidth: true
            sidebar: pane.sidebar
        }
    }

    // One menu for every row; it acts on the row it was opened for.
    Menu {
        id: rowMenu
        objectName: "conversationMenu"

        property int row: -1

        MenuItem {
            objectName: "renameItem"
            text: qsTr("Rename")
            icon.name: "edit-rename"
            icon.source: Qt.resolvedUrl("icons/pencil.svg")
            onTriggered: pane.sidebar.beginRename(rowMenu.row)
        }
        MenuItem {
            objectName: "deleteItem"
            text: qsTr("Delete")
            icon.name: "edit-delete"
            icon.source: Qt.resolvedUrl("icons/trash.svg")
            onTriggered: pane.sidebar.remove(rowMenu.row)
        }
    }
}
