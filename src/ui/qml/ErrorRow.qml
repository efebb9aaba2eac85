import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The transcript's last error in red, with Retry when the failed message can be sent again and
// a Details disclosure holding everything the provider sent, in the messages' reading column.
// All of it is plain text.
ColumnLayout {
    id: row
    objectName: "errorRow"

    required property ChatViewModel chat

    signal retryRequested()

    property bool detailsShown: false
    // The margins that put the content in the reading column, as the messages' rows do.
    readonly property real sideMargin: Math.round((width - Math.max(0, Math.min(DesignTokens.readingColumnWidth,
                                                                                 width - 2 * DesignTokens.spacingL))) / 2)

    visible: chat.errorText.length > 0
    spacing: DesignTokens.spacingS
    Accessible.role: Accessible.AlertMessage
    Accessible.name: chat.errorText
    onVisibleChanged: detailsShown = false

    Label {
        objectName: "errorText"
        Layout.fillWidth: true
        Layout.leftMargin: row.sideMargin
        Layout.rightMargin: row.sideMargin
        text: row.chat.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: TranscriptFonts.callout
        color: DesignTokens.error
    }

    RowLayout {
        Layout.leftMargin: row.sideMargin
        Layout.rightMargin: row.sideMargin
        spacing: DesignTokens.spacingS
        visible: row.chat.canRetry || row.chat.errorDetails.length > 0

        PrimaryButton {
            objectName: "retryButton"
            visible: row.chat.canRetry
            text: qsTr("Retry")
            onClicked: row.retryRequested()
        }
        QuietButton {
            objectName: "errorDetailsButton"
            visible: row.chat.errorDetails.length > 0
            checkable: true
            checked: row.detailsShown
            text: row.detailsShown ? qsTr("Hide Details") : qsTr("Details")
            onToggled: row.detailsShown = checked
        }
    }

    TextArea {
        objectName: "errorDetails"
        Layout.fillWidth: true
        Layout.leftMargin: row.sideMargin
        Layout.rightMargin: row.sideMargin
        visible: row.detailsShown && row.chat.errorDetails.length > 0
        text: row.chat.errorDetails
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font: TranscriptFonts.code
        Accessible.name: qsTr("Error details")
    }
}
