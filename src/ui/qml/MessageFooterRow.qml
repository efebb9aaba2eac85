import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A message's last row, 4 points below its box: a copy button and its "Copy" / "Copied" word,
// which copies too, and the mark of a reply that did not end normally ("Stopped").
BubbleRow {
    id: footer

    required property string content
    required property CopyFeedback copier
    required property string endingText

    implicitHeight: line.height + 4

    Row {
        id: line
        objectName: "footer"
        x: footer.boxX
        y: 4
        spacing: 6

        CopyButton {
            objectName: "footerCopyButton"
            anchors.verticalCenter: parent.verticalCenter
            copied: footer.copier.copied
            toolTipText: qsTr("Copy Markdown")
            onClicked: footer.copier.copy(footer.content)
        }
        Label {
            objectName: "copyLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: footer.copier.copied ? qsTr("Copied") : qsTr("Copy")
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: footer.secondary

            TapHandler {
                onTapped: footer.copier.copy(footer.content)
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
        Label {
            objectName: "endingLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: footer.endingText.length > 0
            text: qsTr("· %1").arg(footer.endingText)
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: footer.secondary
        }
    }
}
