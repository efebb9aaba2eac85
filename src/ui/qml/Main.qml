import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The main window. The two stores and the file chooser are made once per process and handed in.
PlatformWindow {
    id: root
    objectName: "mainWindow"

    required property ProviderStore providerStore
    required property ConversationStore conversationStore
    required property FileChooser fileChooser

    function showSettings() {
        settingsWindow.present()
    }

    width: 960
    height: 640
    minimumWidth: 760
    minimumHeight: 480
    visible: true
    title: content.windowTitle

    // Opens where it was left; remembered as it moves or is resized.
    WindowPlacement {
        id: placement
        name: "main"

        property bool ready: false

        function keep() {
            if (ready)
                remember(Qt.rect(root.x, root.y, root.width, root.height))
        }
    }
    Component.onCompleted: {
        const desktop = Qt.rect(Screen.virtualX, Screen.virtualY,
                                Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
        const geometry = placement.restored(Qt.rect(x, y, width, height), Qt.size(minimumWidth, minimumHeight),
                                            desktop)
        x = geometry.x
        y = geometry.y
        width = geometry.width
        height = geometry.height
        placement.ready = true
    }
    onXChanged: placement.keep()
    onYChanged: placement.keep()
    onWidthChanged: placement.keep()
    onHeightChanged: placement.keep()

    // Desktops that bind a preferences key of their own get it as well.
    Shortcut {
        // Qt 6.4's qmllint misses StandardKey's values (here and in the menu); they resolve at run time.
        sequence: StandardKey.Preferences // qmllint disable unqualified
        onActivated: root.showSettings()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        MenuBar {
            Layout.fillWidth: true

            PopupMenu {
                objectName: "fileMenu"
                title: qsTr("&File")
                delegate: ShortcutMenuItem {}

                Action {
                    objectName: "newChatAction"
                    text: qsTr("New Chat")
                    shortcut: StandardKey.New // qmllint disable unqualified
                    onTriggered: content.newChat()
                }
                MenuSeparator {}
                Action {
                    objectName: "settingsAction"
                    text: qsTr("Settings…")
                    shortcut: "Ctrl+,"
                    onTriggered: root.showSettings()
                }
                MenuSeparator {}
                Action {
                    objectName: "quitAction"
                    text: qsTr("Quit")
                    // Not every key scheme binds StandardKey.Quit; desktops here quit with Ctrl+Q.
                    shortcut: "Ctrl+Q"
                    onTriggered: Qt.quit()
                }
            }
        }

        ContentView {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true
            store: root.providerStore
            chats: root.conversationStore
            fileChooser: root.fileChooser
            onOpenSettings: root.showSettings()
        }
    }

    SettingsWindow {
        id: settingsWindow
        store: root.providerStore
        chats: root.conversationStore
        fileChooser: root.fileChooser
    }
}
