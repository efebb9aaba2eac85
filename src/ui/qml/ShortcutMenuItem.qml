import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A menu entry for an Action that shows the action's shortcut at its end.
MenuItem {
    id: control

    objectName: action ? action.objectName + "Item" : ""

    contentItem: RowLayout {
        spacing: DesignTokens.spacingXl

        Text {
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: !control.enabled ? DesignTokens.secondaryText
                 : control.down || control.highlighted ? DesignTokens.selectionText : DesignTokens.text
        }
        Text {
            objectName: "shortcutText"
            text: control.action ? ShortcutText.of(control.action.shortcut) : ""
            textFormat: Text.PlainText
            font: control.font
            verticalAlignment: Text.AlignVCenter
            color: control.down || control.highlighted ? DesignTokens.selectionText : DesignTokens.secondaryText
        }
    }

    // A rounded fill under the entry the pointer or the keyboard is on, inset in the menu.
    background: Rectangle {
        implicitWidth: DesignTokens.menuMinimumWidth
        radius: DesignTokens.radiusS
        color: control.down || control.highlighted ? DesignTokens.selection : "transparent"
    }
}
