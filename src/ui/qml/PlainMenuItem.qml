import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Orvane.Ui

// A menu entry for text that comes from outside (a model or provider name): the style's own
// entry reads text that looks like markup as rich text, which draws it as such and loads what it
// names. This one shows the text as it is, after the entry's icon when it has one.
MenuItem {
    id: control

    // The module's icons are line drawings that take the entry's colour.
    icon.color: !enabled ? DesignTokens.secondaryText
              : down || highlighted ? DesignTokens.selectionText : DesignTokens.text

    contentItem: RowLayout {
        spacing: control.spacing

        IconImage {
            visible: status !== Image.Null
            source: control.icon.source
            name: control.icon.name
            sourceSize.width: control.icon.width
            sourceSize.height: control.icon.height
            color: control.icon.color
        }
        Text {
            objectName: "entryText"
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: !control.enabled ? DesignTokens.secondaryText
                 : control.down || control.highlighted ? DesignTokens.selectionText : DesignTokens.text
        }
    }

    // A rounded fill under the entry the pointer or the keyboard is on, inset in the menu.
    background: Rectangle {
        implicitWidth: DesignTokens.menuMinimumWidth
        radius: DesignTokens.radiusS
        color: control.down || control.highlighted ? DesignTokens.selection : "transparent"
    }
}
