import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Asks for a folder's name (new folder, rename) or its system prompt for new conversations.
Dialog {
    id: dialog
    objectName: "folderDialog"

    enum Purpose { Create, Rename, SystemPrompt }

    required property FolderStore folders
    property int purpose: FolderDialog.Purpose.Create
    property string folderID: ""

    function ask(purpose, folderID, text) {
        dialog.purpose = purpose
        dialog.folderID = folderID
        nameField.text = text
        promptArea.text = text
        open()
    }

    function apply() {
        if (purpose === FolderDialog.Purpose.Create)
            folders.create(nameField.text)
        else if (purpose === FolderDialog.Purpose.Rename)
            folders.rename(folderID, nameField.text)
        else
            folders.setSystemPrompt(folderID, promptArea.text)
        close()
    }

    title: purpose === FolderDialog.Purpose.Create ? qsTr("New folder")
         : purpose === FolderDialog.Purpose.Rename ? qsTr("Rename folder")
         : qsTr("System prompt for new chats in this folder")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: DesignTokens.dialogWidthS
    focus: true
    padding: DesignTokens.spacingL
    topPadding: DesignTokens.spacingM
    background: PanelBackground {}
    header: DialogHeader {
        dialog: dialog
    }
    onOpened: purpose === FolderDialog.Purpose.SystemPrompt ? promptArea.forceActiveFocus()
                                                            : nameField.forceActiveFocus()

    ColumnLayout {
        width: parent.width

        FormField {
            id: nameField
            objectName: "folderNameField"
            Layout.fillWidth: true
            visible: dialog.purpose !== FolderDialog.Purpose.SystemPrompt
            placeholderText: qsTr("Name")
            onAccepted: dialog.apply()
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            visible: dialog.purpose === FolderDialog.Purpose.SystemPrompt
            background: Rectangle {
                radius: DesignTokens.radiusS
                color: DesignTokens.surface
                border.width: DesignTokens.hairline
                border.color: DesignTokens.border
            }
            TextArea {
                id: promptArea
                objectName: "folderPromptField"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: qsTr("None")
            }
        }
    }

    // Qt 6.4's qmllint does not know DialogButtonBox's role values; they resolve at run time.
    footer: DialogButtonBox {
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingS
        spacing: DesignTokens.spacingS
        background: null
        QuietButton {
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        PrimaryButton {
            objectName: "folderConfirmButton"
            text: dialog.purpose === FolderDialog.Purpose.Create ? qsTr("Create") : qsTr("Save")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
        onAccepted: dialog.apply()
        onRejected: dialog.close()
    }
}
