import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Orvane.Ui

// One file dialog for QuickFileChooser, in a modal window of its own over the window that asked
// (the settings window is too small to hold the dialog). It goes with its request once it has
// reported back.
PlatformWindow {
    id: host

    required property FileChooserRequest request

    width: 680
    height: 520
    x: transientParent ? transientParent.x + (transientParent.width - width) / 2 : 0
    y: transientParent ? transientParent.y + Math.max(0, (transientParent.height - height) / 2) : 0
    modality: Qt.ApplicationModal
    // The request may go before the window does; the bindings then keep their last sense.
    title: request ? request.heading : ""

    Connections {
        target: host.request

        function onStarted() {
            if (host.request.saving)
                dialog.selectedFile = host.request.proposedFile
            host.show()
            host.raise()
            host.requestActivate()
            dialog.open()
            FileDialogFit.apply(host, !host.request.saving)
        }
    }

    FileDialog {
        id: dialog
        objectName: "fileDialog"

        parentWindow: host
        // The dialog has no room for a message of its own, and some (the backup's warning about
        // keys in plain text) must be seen: it goes beside the title.
        title: !host.request ? "" : host.request.message.length > 0
            ? qsTr("%1: %2").arg(host.request.heading).arg(host.request.message) : host.request.heading
        fileMode: host.request && host.request.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        acceptLabel: host.request && host.request.saving ? qsTr("Save") : qsTr("Open")
        rejectLabel: qsTr("Cancel")
        currentFolder: host.request ? host.request.startFolder : ""
        defaultSuffix: host.request && host.request.saving ? host.request.suffix : ""
        nameFilters: host.request ? [host.request.filterText] : []
        // Asked below, the same way whichever dialog the desktop provides. Qt 6.4's qmllint
        // knows neither the options nor the button roles below; they resolve at run time.
        options: FileDialog.DontConfirmOverwrite // qmllint disable

        onAccepted: {
            const question = host.request.replaceQuestion(selectedFile)
            if (question.length === 0) {
                host.request.complete(selectedFile)
                return
            }
            replaceConfirm.question = question
            replaceConfirm.file = selectedFile
            replaceConfirm.open()
        }
        onRejected: host.request.complete("")
    }

    // Saving over an existing file asks first; No goes back to the file dialog.
    Dialog {
        id: replaceConfirm
        objectName: "replaceConfirm"

        property string question
        property url file

        anchors.centerIn: parent
        modal: true
        title: qsTr("Replace File")
        closePolicy: Popup.CloseOnEscape
        padding: DesignTokens.spacingL
        topPadding: DesignTokens.spacingM
        background: PanelBackground {}
        header: DialogHeader {
            dialog: replaceConfirm
        }

        contentItem: Label {
            objectName: "replaceQuestion"
            color: DesignTokens.text
            text: replaceConfirm.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            padding: DesignTokens.spacingL
            topPadding: DesignTokens.spacingS
            spacing: DesignTokens.spacingS
            background: null
            QuietButton {
                destructive: true
                objectName: "replaceButton"
                text: qsTr("Replace")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            }
            QuietButton {
                objectName: "keepButton"
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            }
        }

        onAccepted: host.request.complete(file)
        onRejected: dialog.open()
    }

    // Closing the window counts as cancelling.
    onClosing: request.complete("")
}
