import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvane.Ui

// One attached image at full size, scrolling when larger than the window, with Save As.
ApplicationWindow {
    id: viewer
    objectName: "imageViewer"

    property url source
    property string name
    property string digest
    property ChatViewModel chat

    width: Math.min(Math.max(image.implicitWidth, 320), 1200)
    height: Math.min(Math.max(image.implicitHeight + toolbar.height, 240), 900)
    title: name
    // Its own colours from the tokens, like every window of the program.
    color: DesignTokens.window

    onClosing: destroy()

    header: ToolBar {
        id: toolbar
        padding: DesignTokens.spacingXs
        background: Rectangle {
            implicitHeight: DesignTokens.controlHeight + 2 * DesignTokens.spacingXs
            color: DesignTokens.window

            Divider {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }
        RowLayout {
            anchors.fill: parent
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: DesignTokens.spacingS
                text: viewer.name
                textFormat: Text.PlainText
                color: DesignTokens.text
                elide: Text.ElideMiddle
            }
            Label {
                id: saveProblem
                Layout.rightMargin: DesignTokens.spacingS
                objectName: "saveProblem"
                textFormat: Text.PlainText
                color: DesignTokens.secondaryText
            }
            QuietButton {
                objectName: "saveAsButton"
                Layout.rightMargin: DesignTokens.spacingXs
                text: qsTr("Save As…")
                onClicked: saveDialog.open()
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: image.implicitWidth
        contentHeight: image.implicitHeight

        Image {
            id: image
            objectName: "viewerImage"
            source: viewer.source
        }
    }

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        currentFile: viewer.name
        onAccepted: saveProblem.text = viewer.chat.saveAttachmentCopy(viewer.digest, selectedFile)
    }
}
