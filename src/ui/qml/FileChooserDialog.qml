import QtQuick
import QtQuick.Dialogs
import Orvane.Ui

// One file dialog for QuickFileChooser, in a modal window of its own over the window that asked
// (the settings window is too small to hold the dialog). QuickFileChooser deletes it once it has
// reported back.
PlatformWindow {
    id: host

    required property QuickFileChooser chooser
    required property int requestId
    required property bool saving
    required property string heading
    required property string message
    required property url startFolder
    required property url proposedFile // save dialogs only
    required property string suffix
    required property string filterText

    // Opens the dialog; called by QuickFileChooser.
    function begin() {
        if (saving)
            dialog.selectedFile = proposedFile
        show()
        raise()
        requestActivate()
        dialog.open()
    }

    width: 680
    height: 520
    x: transientParent ? transientParent.x + (transientParent.width - width) / 2 : 0
    y: transientParent ? transientParent.y + Math.max(0, (transientParent.height - height) / 2) : 0
    modality: Qt.ApplicationModal
    title: heading

    FileDialog {
        id: dialog
        objectName: "fileDialog"

        parentWindow: host
        // The dialog has no room for a message of its own, and some (the backup's warning about
        // keys in plain text) must be seen: it goes beside the title.
        title: host.message.length > 0 ? qsTr("%1: %2").arg(host.heading).arg(host.message) : host.heading
        fileMode: host.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        acceptLabel: host.saving ? qsTr("Save") : qsTr("Open")
        rejectLabel: qsTr("Cancel")
        currentFolder: host.startFolder
        defaultSuffix: host.saving ? host.suffix : ""
        nameFilters: [host.filterText]

        onAccepted: host.chooser.complete(host.requestId, selectedFile)
        onRejected: host.chooser.complete(host.requestId, "")
    }

    // Closing the window counts as cancelling.
    onClosing: chooser.complete(requestId, "")
}
