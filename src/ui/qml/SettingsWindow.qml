import QtQuick
import QtQuick.Controls
import Orvane.Ui

// The one settings window of the program, fixed at 580 by 520.
PlatformWindow {
    id: window
    objectName: "settingsWindow"

    required property ProviderStore store
    required property ConversationStore chats
    required property FileChooser fileChooser

    width: 580
    height: 520
    minimumWidth: 580
    maximumWidth: 580
    minimumHeight: 520
    maximumHeight: 520
    title: qsTr("Settings")
    transientParent: null

    // Opens the window, or brings it to the front when it is open already.
    function present() {
        show()
        raise()
        requestActivate()
        settingsView.onShown()
    }

    // Closed like a dialog. A popup that is open takes Escape first.
    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: window.close()
    }

    SettingsView {
        id: settingsView
        anchors.fill: parent
        store: window.store
        chats: window.chats
        fileChooser: window.fileChooser
    }
}
