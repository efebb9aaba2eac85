import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A group's header in the conversation list: "Pinned", a folder (click to collapse or expand;
// right click for its menu; drop a conversation on it to file it there), or a date group.
Control {
    id: header

    required property string section
    required property SidebarListModel rows

    // Each binding reads the revision first, so it reads the section again after any change of the rows.
    readonly property string kind: rows.revision >= 0 ? rows.sectionKind(section) : ""
    readonly property string folderID: rows.revision >= 0 ? rows.sectionFolderID(section) : ""
    readonly property bool collapsed: rows.revision >= 0 && rows.sectionCollapsed(section)
    readonly property bool isFolder: kind === "folder"

    signal toggled(string folderID, bool collapsed)
    signal menuRequested(string folderID, Item item, real x, real y)
    signal conversationDropped(string conversationID, string folderID)

    objectName: "sectionHeader_" + section
    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        visible: drop.containsDrag
        color: header.palette.highlight
        opacity: 0.3
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4

        TintedIcon {
            visible: header.isFolder
            file: header.collapsed ? "chevron-right" : "chevron-down"
            background: header.palette.base
        }
        PlainLabel {
            id: label
            Layout.fillWidth: true
            text: header.rows.revision >= 0 ? header.rows.sectionTitle(header.section) : ""
            font.bold: header.isFolder
            font.pixelSize: Math.round(header.font.pixelSize * 0.85)
            elide: Text.ElideRight
            color: header.isFolder ? header.palette.windowText : header.palette.placeholderText
        }
    }

    TapHandler {
        enabled: header.isFolder
        onTapped: header.toggled(header.folderID, !header.collapsed)
    }
    TapHandler {
        enabled: header.isFolder
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => header.menuRequested(header.folderID, header, eventPoint.position.x,
                                                     eventPoint.position.y)
    }
    DropArea {
        id: drop
        anchors.fill: parent
        enabled: header.isFolder
        keys: ["orvane/conversation"]
        onDropped: dragEvent => {
            header.conversationDropped(dragEvent.getDataAsString("orvane/conversation"), header.folderID)
            dragEvent.acceptProposedAction()
        }
    }

    Accessible.role: header.isFolder ? Accessible.Button : Accessible.StaticText
    Accessible.name: label.text
}
