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
    // A card inset from the sidebar's edges: its fill is drawn inside the pane's margin.
    padding: DesignTokens.spacingS + DesignTokens.spacingS
    leftPadding: DesignTokens.spacingS + DesignTokens.spacingM
    background: Item {
        PanelBackground {
            anchors.fill: parent
            anchors.margins: DesignTokens.spacingS
            radius: DesignTokens.radiusM
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        PlainLabel {
            objectName: "undoText"
            color: DesignTokens.text
            Layout.fillWidth: true
            text: note.sidebar.undoNote
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        QuietButton {
            objectName: "undoButton"
            text: qsTr("Undo")
            onClicked: note.sidebar.undoRemove()
        }
    }
}
