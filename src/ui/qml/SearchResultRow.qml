import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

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
    topPadding: DesignTokens.spacingS
    bottomPadding: DesignTokens.spacingS
    leftPadding: DesignTokens.spacingS + DesignTokens.spacingM
    rightPadding: DesignTokens.spacingS + DesignTokens.spacingM
    Accessible.name: title

    onClicked: activated()

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: DesignTokens.spacingS
        anchors.rightMargin: DesignTokens.spacingS
        anchors.topMargin: DesignTokens.hairline
        anchors.bottomMargin: DesignTokens.hairline
        radius: DesignTokens.radiusM
        color: row.selected ? DesignTokens.selectedFill : row.hovered ? DesignTokens.hoverFill : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: DesignTokens.spacingS
            PlainLabel {
                Layout.fillWidth: true
                text: row.title
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
                color: DesignTokens.text
            }
            PlainLabel {
                text: row.updatedText
                font.pointSize: DesignTokens.smallSize
                color: DesignTokens.secondaryText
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
            font.pointSize: DesignTokens.smallSize
            lineHeight: DesignTokens.bodyLineHeight
            color: DesignTokens.secondaryText
        }
    }
}
