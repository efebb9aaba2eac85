import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Over the transcript while finding in the conversation (Ctrl+F): the text, "n of m", previous
// and next (Shift+F3, F3, or Shift+Return and Return in the field), and close (Escape).
Pane {
    id: bar
    objectName: "findBar"

    required property FindController find

    visible: find.active
    // A card inset from the transcript's edges: its fill is drawn inside the pane's margin.
    padding: DesignTokens.spacingS + DesignTokens.spacingXs
    leftPadding: DesignTokens.spacingS + DesignTokens.spacingS
    rightPadding: DesignTokens.spacingS + DesignTokens.spacingS
    background: Item {
        PanelBackground {
            anchors.fill: parent
            anchors.margins: DesignTokens.spacingXs
            radius: DesignTokens.radiusM
        }
    }

    Connections {
        target: bar.find

        function onFocusRequested() {
            field.forceActiveFocus()
            field.selectAll()
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingXs

        FormField {
            id: field
            objectName: "findField"
            Layout.fillWidth: true
            placeholderText: qsTr("Find in conversation")
            selectByMouse: true
            text: bar.find.text
            onTextEdited: bar.find.text = text
            Keys.onReturnPressed: event => event.modifiers & Qt.ShiftModifier ? bar.find.previous() : bar.find.next()
            Keys.onEnterPressed: bar.find.next()
            Keys.onEscapePressed: bar.find.close()
            Accessible.name: qsTr("Find in conversation")

            FocusRing {
                shown: field.activeFocus
            }
        }
        PlainLabel {
            objectName: "findStatus"
            text: bar.find.status
            color: bar.find.count === 0 ? DesignTokens.secondaryText : DesignTokens.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        IconButton {
            objectName: "findPreviousButton"
            toolTipText: qsTr("Previous (Shift+F3)")
            iconName: "go-up"
            iconFile: "chevron-down.svg"
            rotation: 180
            enabled: bar.find.count > 0
            onClicked: bar.find.previous()
        }
        IconButton {
            objectName: "findNextButton"
            toolTipText: qsTr("Next (F3)")
            iconName: "go-down"
            iconFile: "chevron-down.svg"
            enabled: bar.find.count > 0
            onClicked: bar.find.next()
        }
        IconButton {
            objectName: "findCloseButton"
            toolTipText: qsTr("Close (Escape)")
            iconName: "window-close"
            iconFile: "close.svg"
            onClicked: bar.find.close()
        }
    }
}
