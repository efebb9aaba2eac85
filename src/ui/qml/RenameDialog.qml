import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The "Rename chat" prompt. It is open while the sidebar has a rename target; closing it in any
// way clears the target, and Rename applies the text to the conversation it was opened for.
Dialog {
    id: dialog
    objectName: "renameDialog"

    required property SidebarController sidebar

    title: qsTr("Rename chat")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: DesignTokens.dialogWidthS
    visible: sidebar.renaming
    focus: true
    padding: DesignTokens.spacingL
    topPadding: DesignTokens.spacingM
    background: PanelBackground {}
    header: DialogHeader {
        dialog: dialog
    }

    // The row menu that opened the prompt may still be closing, and gives focus back when it is
    // done (late on a busy machine): take it again once the prompt is fully open.
    onAboutToShow: field.forceActiveFocus()
    onOpened: field.forceActiveFocus()
    onClosed: sidebar.cancelRename()

    FormField {
        id: field
        objectName: "renameField"
        width: parent.width
        focus: true
        placeholderText: qsTr("Title")
        text: dialog.sidebar.renameText
        onTextEdited: dialog.sidebar.renameText = text
        onAccepted: dialog.sidebar.commitRename()
    }

    // Qt 6.4's qmllint does not know DialogButtonBox's role values; they resolve at run time.
    footer: DialogButtonBox {
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingS
        spacing: DesignTokens.spacingS
        background: null
        QuietButton {
            objectName: "renameCancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        PrimaryButton {
            objectName: "renameConfirmButton"
            text: qsTr("Rename")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
        onAccepted: dialog.sidebar.commitRename()
        onRejected: dialog.sidebar.cancelRename()
    }
}
