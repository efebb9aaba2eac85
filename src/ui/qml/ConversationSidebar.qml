import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Every stored conversation: pinned ones, then the folders (collapsible), then the rest in date
// groups, newest first, with the new-chat and new-folder buttons and the search field above the
// list. While the field holds words to find, the matching conversations replace the list.
Pane {
    id: pane

    required property SidebarController sidebar
    required property ConversationStore chats

    signal newChatRequested()
    // A new conversation in that folder, with its system prompt.
    signal newChatInFolderRequested(string folderID, string systemPrompt)
    // A search result was opened: its conversation is selected; find the text in it.
    signal searchOpened(string text)

    // Ctrl+K: the search field takes the keyboard focus, its text selected.
    function focusSearch() {
        searchField.forceActiveFocus()
        searchField.selectAll()
    }

    padding: 0
    background: Rectangle {
        color: DesignTokens.window
    }

    FolderStore {
        id: folderStore
        chats: pane.chats
    }
    SidebarListModel {
        id: sidebarRows
        chats: pane.chats
        folders: folderStore
    }
    ConversationSearch {
        id: search
        chats: pane.chats
        onOpened: (conversationID, text) => pane.searchOpened(text)
    }
    Component.onCompleted: pane.sidebar.rows = sidebarRows

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: DesignTokens.spacingS + DesignTokens.spacingM
            Layout.rightMargin: DesignTokens.spacingS
            Layout.topMargin: DesignTokens.spacingS
            Layout.bottomMargin: DesignTokens.spacingXs
            spacing: DesignTokens.spacingXs

            Label {
                Layout.fillWidth: true
                text: qsTr("Chats")
                font.weight: Font.DemiBold
                color: DesignTokens.text
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "newFolderButton"
                toolTipText: qsTr("New folder")
                iconName: "folder-new"
                iconFile: "folder.svg"
                onClicked: folderDialog.ask(FolderDialog.Purpose.Create, "", "")
            }
            IconButton {
                objectName: "newChatButton"
                toolTipText: qsTr("New chat (Ctrl+N)")
                iconName: "document-new"
                iconFile: "new-chat.svg"
                onClicked: pane.newChatRequested()
            }
        }

        TextField {
            id: searchField
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.leftMargin: DesignTokens.spacingS
            Layout.rightMargin: DesignTokens.spacingS
            Layout.bottomMargin: DesignTokens.spacingS
            placeholderText: qsTr("Search (Ctrl+K)")
            placeholderTextColor: DesignTokens.secondaryText
            color: DesignTokens.text
            selectionColor: DesignTokens.selection
            selectedTextColor: DesignTokens.selectionText
            leftPadding: DesignTokens.spacingS + DesignTokens.iconSizeS + DesignTokens.spacingS
            selectByMouse: true
            background: Rectangle {
                implicitHeight: DesignTokens.controlHeight
                radius: DesignTokens.radiusM
                color: DesignTokens.surface
                border.width: DesignTokens.hairline
                border.color: DesignTokens.border

                TintedIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    x: DesignTokens.spacingS
                    file: "search"
                }
            }
            onTextChanged: search.text = text
            Keys.onEscapePressed: event => {
                if (text.length > 0) {
                    clear()
                    event.accepted = true
                } else {
                    event.accepted = false
                }
            }
            Keys.onDownPressed: if (search.active && results.count > 0) results.forceActiveFocus()
            onAccepted: if (search.active && results.count > 0) search.open(Math.max(0, results.currentIndex))
            Accessible.name: qsTr("Search conversations")

            FocusRing {
                shown: searchField.activeFocus
                radius: DesignTokens.radiusM
                border.color: DesignTokens.accent
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: search.active

            ListView {
                id: results
                objectName: "searchResults"

                anchors.fill: parent
                clip: true
                activeFocusOnTab: true
                boundsBehavior: Flickable.StopAtBounds
                model: search.results
                currentIndex: 0
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBar {}
                Keys.onReturnPressed: search.open(currentIndex)
                Keys.onEnterPressed: search.open(currentIndex)
                Keys.onEscapePressed: searchField.forceActiveFocus()
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Search results")

                FocusRing {
                    shown: results.activeFocus
                    radius: DesignTokens.radiusM
                    border.color: DesignTokens.accent
                }

                delegate: SearchResultRow {
                    id: resultRow
                    width: ListView.view.width
                    selected: resultRow.index === results.currentIndex && results.activeFocus // qmllint disable unqualified
                    onActivated: search.open(resultRow.index) // qmllint disable unqualified
                }
            }

            PlainLabel {
                objectName: "searchNothingFound"
                anchors.centerIn: parent
                width: parent.width - 2 * DesignTokens.spacingXl
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: search.answered && results.count === 0
                text: search.indexing ? qsTr("Indexing your conversations…") : qsTr("No conversation matches.")
                color: DesignTokens.secondaryText
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !search.active

            ListView {
                id: list
                objectName: "conversationList"

                anchors.fill: parent
                clip: true
                focus: true
                activeFocusOnTab: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: sidebarRows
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
                    radius: DesignTokens.radiusM
                    border.color: DesignTokens.accent
                }
                Keys.onMenuPressed: if (currentItem) (currentItem as ConversationRow).openMenu()

                section.property: "section"
                section.delegate: SidebarSectionHeader {
                    width: ListView.view.width
                    rows: sidebarRows // qmllint disable unqualified
                    onToggled: (folderID, collapsed) => folderStore.setCollapsed(folderID, collapsed) // qmllint disable unqualified
                    onMenuRequested: (folderID, item, x, y) => {
                        folderMenu.folderID = folderID // qmllint disable unqualified
                        folderMenu.popup(item, x, y) // qmllint disable unqualified
                    }
                    onConversationDropped: (conversationID, folderID) => pane.chats.setFolderText(conversationID, folderID) // qmllint disable unqualified
                }

                // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                delegate: ConversationRow {
                    id: conversationRow
                    width: ListView.view.width
                    selected: conversationRow.index === pane.sidebar.selectedRow // qmllint disable unqualified
                    onActivated: pane.sidebar.select(conversationRow.index) // qmllint disable unqualified
                    onMenuRequested: (x, y) => {
                        rowMenu.row = conversationRow.index
                        rowMenu.conversationID = conversationRow.conversationID
                        rowMenu.pinned = conversationRow.pinned
                        rowMenu.folderID = conversationRow.folderID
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
    PopupMenu {
        id: rowMenu
        objectName: "conversationMenu"

        property int row: -1
        property string conversationID: ""
        property bool pinned: false
        property string folderID: ""

        PlainMenuItem {
            objectName: "pinItem"
            text: rowMenu.pinned ? qsTr("Unpin") : qsTr("Pin")
            icon.source: Qt.resolvedUrl("icons/pin.svg")
            onTriggered: pane.chats.setPinnedText(rowMenu.conversationID, !rowMenu.pinned)
        }
        PopupMenu {
            id: moveMenu
            objectName: "moveToFolderMenu"
            title: qsTr("Move to Folder")

            PlainMenuItem {
                objectName: "noFolderItem"
                text: qsTr("No Folder")
                enabled: rowMenu.folderID.length > 0
                onTriggered: pane.chats.setFolderText(rowMenu.conversationID, "")
            }
            MenuSeparator {}
            Instantiator {
                model: folderStore
                delegate: PlainMenuItem {
                    required property string folderID
                    required property string name
                    objectName: "moveToFolderItem"
                    text: name
                    enabled: folderID !== rowMenu.folderID // qmllint disable unqualified
                    onTriggered: pane.chats.setFolderText(rowMenu.conversationID, folderID) // qmllint disable unqualified
                }
                onObjectAdded: (index, object) => moveMenu.insertItem(index + 2, object as MenuItem)
                onObjectRemoved: (index, object) => moveMenu.removeItem(object as MenuItem)
            }
        }
        MenuSeparator {}
        PlainMenuItem {
            objectName: "renameItem"
            text: qsTr("Rename")
            icon.source: Qt.resolvedUrl("icons/pencil.svg")
            onTriggered: pane.sidebar.beginRename(rowMenu.row)
        }
        PlainMenuItem {
            objectName: "deleteItem"
            text: qsTr("Delete")
            icon.source: Qt.resolvedUrl("icons/trash.svg")
            onTriggered: pane.sidebar.remove(rowMenu.row)
        }
    }

    // One menu for every folder header; it acts on the folder it was opened for.
    PopupMenu {
        id: folderMenu
        objectName: "folderMenu"

        property string folderID: ""

        PlainMenuItem {
            objectName: "newChatInFolderItem"
            text: qsTr("New Chat in Folder")
            icon.source: Qt.resolvedUrl("icons/new-chat.svg")
            onTriggered: pane.newChatInFolderRequested(folderMenu.folderID,
                                                       folderStore.systemPromptOf(folderMenu.folderID))
        }
        PlainMenuItem {
            objectName: "renameFolderItem"
            text: qsTr("Rename Folder…")
            icon.source: Qt.resolvedUrl("icons/pencil.svg")
            onTriggered: folderDialog.ask(FolderDialog.Purpose.Rename, folderMenu.folderID,
                                          folderStore.nameOf(folderMenu.folderID))
        }
        PlainMenuItem {
            objectName: "folderPromptItem"
            text: qsTr("System Prompt for New Chats…")
            onTriggered: folderDialog.ask(FolderDialog.Purpose.SystemPrompt, folderMenu.folderID,
                                          folderStore.systemPromptOf(folderMenu.folderID))
        }
        MenuSeparator {}
        PlainMenuItem {
            objectName: "deleteFolderItem"
            text: qsTr("Delete Folder")
            icon.source: Qt.resolvedUrl("icons/trash.svg")
            onTriggered: folderStore.remove(folderMenu.folderID)
        }
    }

    FolderDialog {
        id: folderDialog
        folders: folderStore
    }
}
