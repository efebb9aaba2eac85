import QtQuick
import QtQuick.Controls

Item {
    id: view
    signal openSettings()

    Label {
        anchors.centerIn: parent
        text: qsTr("No providers yet")
    }
}
