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
    // Space above a group sets it apart from the one before; folders sit closer, as rows do.
    implicitHeight: label.implicitHeight + (isFolder ? 2 * DesignTokens.spacingS
                                                     : DesignTokens.spacingM + DesignTokens.spacingXs)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: DesignTokens.spacingS
        anchors.rightMargin: DesignTokens.spacingS
        radius: DesignTokens.radiusM
        visible: drop.containsDrag || (header.isFolder && folderHover.hovered)
        color: drop.containsDrag ? DesignTokens.selectedFill : DesignTokens.hoverFill
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: DesignTokens.spacingS + DesignTokens.spacingM
        anchors.rightMargin: DesignTokens.spacingS + DesignTokens.spacingM
        anchors.topMargin: header.isFolder ? 0 : DesignTokens.spacingM
        anchors.bottomMargin: header.isFolder ? 0 : DesignTokens.spacingXs
        spacing: DesignTokens.spacingXs

        TintedIcon {
            visible: header.isFolder
            file: header.collapsed ? "chevron-right" : "chevron-down"
        }
        PlainLabel {
            id: label
            Layout.fillWidth: true
            text: header.rows.revision >= 0 ? header.rows.sectionTitle(header.section) : ""
            font.weight: header.isFolder ? Font.DemiBold : Font.Medium
            font.pointSize: DesignTokens.smallSize
            elide: Text.ElideRight
            color: header.isFolder ? DesignTokens.text : DesignTokens.secondaryText
        }
    }

    HoverHandler {
        id: folderHover
        enabled: header.isFolder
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
