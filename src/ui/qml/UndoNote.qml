import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Under the conversation list after a deletion: what went, and Undo while it can come back.
Pane {
    id: note
    objectName: "undoNote"

    required property SidebarController sidebar

    visible: sidebar.undoNote.length > 0
    padding: 6
    background: Rectangle {
        color: note.palette.alternateBase
    }

    RowLayout {
        anchors.fill: parent
        spacing: 6

        PlainLabel {
            objectName: "undoText"
            Layout.fillWidth: true
            text: note.sidebar.undoNote
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            objectName: "undoButton"
            text: qsTr("Undo")
            onClicked: note.sidebar.undoRemove()
        }
    }
}
