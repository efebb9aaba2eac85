import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Asked before the backup's save dialog: whether to protect the file with a passphrase (the
// default), and which one, typed twice.
Dialog {
    id: dialog
    objectName: "exportOptionsDialog"

    required property SettingsController settings

    title: qsTr("Export Config")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: DesignTokens.dialogWidthM
    focus: true
    padding: DesignTokens.spacingL
    topPadding: DesignTokens.spacingM
    background: PanelBackground {}
    header: DialogHeader {
        dialog: dialog
    }

    onAboutToShow: {
        protect.checked = true
        passphrase.clear()
        again.clear()
        passphrase.forceActiveFocus()
    }
    onAccepted: dialog.settings.exportConfig(protect.checked ? passphrase.text : "")

    ColumnLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        FormCheckBox {
            id: protect
            objectName: "protectCheckBox"
            text: qsTr("Protect with a passphrase")
            checked: true
        }
        FormField {
            id: passphrase
            objectName: "exportPassphraseField"
            Layout.fillWidth: true
            enabled: protect.checked
            echoMode: TextInput.Password
            placeholderText: qsTr("Passphrase")
        }
        FormField {
            id: again
            objectName: "exportPassphraseAgainField"
            Layout.fillWidth: true
            enabled: protect.checked
            echoMode: TextInput.Password
            placeholderText: qsTr("Passphrase again")
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
            text: protect.checked
                  ? qsTr("The file is encrypted; without the passphrase nobody can read it, you included.")
                  : qsTr("The file holds every API key in plain text \u2014 keep it safe.")
        }
    }

    // Qt 6.4's qmllint does not know DialogButtonBox's role values; they resolve at run time.
    footer: DialogButtonBox {
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingS
        spacing: DesignTokens.spacingS
        background: null
        QuietButton {
            objectName: "exportOptionsCancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        PrimaryButton {
            objectName: "exportOptionsConfirmButton"
            text: qsTr("Export…")
            enabled: !protect.checked || (passphrase.text.length > 0 && passphrase.text === again.text)
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
