import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl

// A strip across a window, hidden while it has no text: a warning, or (warning false) a plain
// note. The text is shown as it is, never as markup: it holds file names and the system's
// messages.
Pane {
    id: banner

    property string text
    property bool warning: true

    signal dismissed()

    visible: text.length > 0
    padding: 8
    background: Rectangle {
        color: banner.palette.alternateBase
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        IconImage {
            visible: banner.warning
            source: Qt.resolvedUrl("icons/warning.svg")
            name: "dialog-warning"
            sourceSize.width: 16
            sourceSize.height: 16
            color: banner.palette.text
        }
        Label {
            objectName: "bannerText"
            Layout.fillWidth: true
            text: banner.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "bannerDismissButton"
            text: qsTr("Dismiss")
            onClicked: banner.dismissed()
        }
    }
}
