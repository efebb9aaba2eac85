import QtQuick
import QtQuick.Controls

Window {
    id: window
    objectName: "settingsWindow"

    width: 580
    height: 520
    minimumWidth: 580
    maximumWidth: 580
    minimumHeight: 520
    maximumHeight: 520
    title: qsTr("Settings")
    transientParent: null
    color: palette.window

    function present() {
        show()
        raise()
        requestActivate()
    }

    Label {
        anchors.centerIn: parent
        text: qsTr("Settings")
    }
}
