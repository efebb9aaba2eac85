import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One search result: the conversation's title and date, and a line of its text around the first
// match with the matches in bold.
ItemDelegate {
    id: row

    required property int index
    required property string title
    required property string updatedText
    required property string snippetMarkup
    property bool selected: false

    signal activated()

    objectName: "searchResult" + index
    highlighted: selected
    focusPolicy: Qt.NoFocus
    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    Accessible.name: title

    onClicked: activated()

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            PlainLabel {
                Layout.fillWidth: true
                text: row.title
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.highlighted ? row.palette.highlightedText : row.palette.windowText
            }
            PlainLabel {
                text: row.updatedText
                font.pixelSize: Math.round(row.font.pixelSize * 0.8)
                color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
            }
        }
        // Our own markup: the snippet's text is escaped, only the bold marks are ours.
        Label {
            objectName: "searchSnippet"
            Layout.fillWidth: true
            textFormat: Text.StyledText
            text: row.snippetMarkup
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: Math.round(row.font.pixelSize * 0.9)
            color: row.highlighted ? row.palette.highlightedText : row.palette.text
        }
    }
}
