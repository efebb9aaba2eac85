import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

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
    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    Accessible.name: title

    onClicked: activated()

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            TintedIcon {
                objectName: "pinMark"
                visible: row.pinned
                file: "pin"
                background: row.highlighted ? row.palette.highlight : row.palette.base
            }
            PlainLabel {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.highlighted ? row.palette.highlightedText : row.palette.windowText
            }
        }
        PlainLabel {
            Layout.fillWidth: true
            text: row.updatedText
            font.pixelSize: Math.round(row.font.pixelSize * 0.8)
            elide: Text.ElideRight
            color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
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
