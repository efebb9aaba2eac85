import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// Over a conversation without messages: who will answer (the provider and model the next
// message goes to) and what to do to start.
Item {
    id: empty
    objectName: "emptyChat"

    required property HeaderController header

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * DesignTokens.spacingXl, DesignTokens.readingColumnWidth * 0.6)
        spacing: DesignTokens.spacingS

        EmptyStateMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: DesignTokens.spacingS
            file: "chat"
        }
        PlainLabel {
            objectName: "emptyChatProvider"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: empty.header.hasSelectedProvider ? empty.header.selectedProviderName : qsTr("No provider chosen")
            font.weight: Font.DemiBold
            font.pointSize: DesignTokens.heading3Size
            color: DesignTokens.text
        }
        PlainLabel {
            objectName: "emptyChatModel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: empty.header.modelLabel
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: DesignTokens.spacingS
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeight: DesignTokens.bodyLineHeight
            text: empty.header.hasSelectedProvider
                  ? qsTr("Type a message below to start. Attach files with the paper clip, or drop them on the window.")
                  : qsTr("Pick a provider in the menu above, then type a message below.")
            color: DesignTokens.secondaryText
        }
    }
}
