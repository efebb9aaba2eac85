import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The passphrase prompt of a protected backup chosen for import. It is open while the settings
// controller waits for the passphrase; closing it in any other way cancels the import.
Dialog {
    id: dialog
    objectName: "passphraseDialog"

    required property SettingsController settings

    title: qsTr("Import Config")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: DesignTokens.dialogWidthS
    visible: settings.backupPassphraseNeeded
    focus: true
    padding: DesignTokens.spacingL
    topPadding: DesignTokens.spacingM
    background: PanelBackground {}
    header: DialogHeader {
        dialog: dialog
    }

    onAboutToShow: {
        field.clear()
        field.forceActiveFocus()
    }
    onOpened: field.forceActiveFocus()
    onAccepted: dialog.settings.importProtectedConfig(field.text)
    onRejected: dialog.settings.cancelProtectedImport()

    ColumnLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: qsTr("This backup is protected. Enter its passphrase to import it.")
        }
        FormField {
            id: field
            objectName: "importPassphraseField"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            placeholderText: qsTr("Passphrase")
            onAccepted: dialog.accept()
        }
    }

    // Qt 6.4's qmllint does not know DialogButtonBox's role values; they resolve at run time.
    footer: DialogButtonBox {
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingS
        spacing: DesignTokens.spacingS
        background: null
        QuietButton {
            objectName: "passphraseCancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        PrimaryButton {
            objectName: "passphraseConfirmButton"
            text: qsTr("Import")
            enabled: field.text.length > 0
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
