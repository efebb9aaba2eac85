import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// One sidebar row: the title on one line (a pin before it when pinned) and the time of the last
// change below it; a right click (or the menu key) asks for the row's menu. Dragged onto a
// folder's header, it files the conversation there. A placeholder row (an empty or collapsed
// folder's) shows nothing.
ItemDelegate {
    id: row

    required property int index
    required property string title
    required property string updatedText
    required property string conversationID
    required property bool pinned
    required property string folderID
    required property bool placeholder
    property bool selected: false

    signal activated()
    // The row's menu was asked for at this point of the row.
    signal menuRequested(real x, real y)

    function openMenu() {
        menuRequested(12, height / 2)
    }

    objectName: "conversationRow" + index
    visible: !placeholder
    height: placeholder ? 0 : implicitHeight
    highlighted: selected
    focusPolicy: Qt.NoFocus
    // The row's fill is inset from the sidebar's edges; the text sits inside the fill.
    topPadding: DesignTokens.spacingS
    bottomPadding: DesignTokens.spacingS
    leftPadding: DesignTokens.spacingS + DesignTokens.spacingM
    rightPadding: DesignTokens.spacingS + DesignTokens.spacingM
    Accessible.name: title

    onClicked: activated()

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: DesignTokens.spacingS
        anchors.rightMargin: DesignTokens.spacingS
        anchors.topMargin: DesignTokens.hairline
        anchors.bottomMargin: DesignTokens.hairline
        radius: DesignTokens.radiusM
        color: row.selected ? DesignTokens.selectedFill : row.hovered ? DesignTokens.hoverFill : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: DesignTokens.durationShort
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: DesignTokens.spacingXs
            TintedIcon {
                objectName: "pinMark"
                visible: row.pinned
                file: "pin"
                color: row.selected ? DesignTokens.accent : DesignTokens.secondaryText
            }
            PlainLabel {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                color: DesignTokens.text
            }
        }
        PlainLabel {
            Layout.fillWidth: true
            text: row.updatedText
            font.pointSize: DesignTokens.smallSize
            elide: Text.ElideRight
            color: DesignTokens.secondaryText
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => row.menuRequested(eventPoint.position.x, eventPoint.position.y)
    }

    DragHandler {
        id: dragHandler
        enabled: !row.placeholder
        target: null
        onActiveChanged: if (active) row.Drag.active = true; else row.Drag.drop()
    }
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: ({ "orvane/conversation": row.conversationID })
}
