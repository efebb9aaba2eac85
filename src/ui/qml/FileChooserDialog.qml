import QtQuick
import QtQuick.Dialogs
import Orvane.Ui

// One file dialog for QuickFileChooser, which deletes it once it has reported back.
FileDialog {
    id: dialog

    required property QuickFileChooser chooser
    required property int requestId
    required property bool saving
    required property url startFolder
    required property url proposedFile
    required property string suffix
    required property string filterText

    fileMode: saving ? FileDialog.SaveFile : FileDialog.OpenFile
    currentFolder: startFolder
    selectedFile: proposedFile
    defaultSuffix: suffix
    nameFilters: [filterText]
    modality: Qt.ApplicationModal

    onAccepted: chooser.complete(requestId, selectedFile)
    onRejected: chooser.complete(requestId, "")
}
