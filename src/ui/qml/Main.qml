import QtQuick
import QtQuick.Controls
import Orvane.Ui

ApplicationWindow {
    id: root
    objectName: "mainWindow"

    width: 960
    height: 640
    minimumWidth: 760
    minimumHeight: 480
    visible: true
    title: qsTr("Orvane")

    function showSettings() {
        settingsWindow.present()
    }

    menuBar: MenuBar {
        Menu {
            title: qsTr("&File")
            Action {
                objectName: "newChatAction"
                text: qsTr("New Chat")
                shortcut: StandardKey.New
            }
            MenuSeparator {}
            Action {
                text: qsTr("Settings…")
                shortcut: "Ctrl+,"
                onTriggered: root.showSettings()
            }
            MenuSeparator {}
            Action {
                text: qsTr("Quit")
                shortcut: StandardKey.Quit
                onTriggered: Qt.quit()
            }
        }
    }

    // Desktops that bind a preferences key of their own get it too.
    Shortcut {
        sequence: StandardKey.Preferences
        onActivated: root.showSettings()
    }

    ContentView {
        anchors.fill: parent
        onOpenSettings: root.showSettings()
    }

    SettingsWindow {
        id: settingsWindow
    }
}
