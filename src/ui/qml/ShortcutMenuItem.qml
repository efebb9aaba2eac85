import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A menu entry for an Action that shows the action's shortcut at its end.
MenuItem {
    id: control

    objectName: action ? action.objectName + "Item" : ""

    contentItem: RowLayout {
        spacing: 24

        Text {
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: control.down || control.highlighted ? control.palette.highlightedText : control.palette.text
        }
        Text {
            objectName: "shortcutText"
            text: control.action ? ShortcutText.of(control.action.shortcut) : ""
            textFormat: Text.PlainText
            font: control.font
            verticalAlignment: Text.AlignVCenter
            color: control.down || control.highlighted ? control.palette.highlightedText : control.palette.placeholderText
        }
    }
}
