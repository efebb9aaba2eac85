import QtQuick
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
    title: request.heading

    Connections {
        target: host.request

        function onStarted() {
            if (host.request.saving)
                dialog.selectedFile = host.request.proposedFile
            host.show()
            host.raise()
            host.requestActivate()
            dialog.open()
        }
    }

    FileDialog {
        id: dialog
        objectName: "fileDialog"

        parentWindow: host
        // The dialog has no room for a message of its own, and some (the backup's warning about
        // keys in plain text) must be seen: it goes beside the title.
        title: host.request.message.length > 0
            ? qsTr("%1: %2").arg(host.request.heading).arg(host.request.message) : host.request.heading
        fileMode: host.request.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        acceptLabel: host.request.saving ? qsTr("Save") : qsTr("Open")
        rejectLabel: qsTr("Cancel")
        currentFolder: host.request.startFolder
        defaultSuffix: host.request.saving ? host.request.suffix : ""
        nameFilters: [host.request.filterText]

        onAccepted: host.request.complete(selectedFile)
        onRejected: host.request.complete("")
    }

    // Closing the window counts as cancelling.
    onClosing: request.complete("")
}
