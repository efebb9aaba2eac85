import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The editor that takes a user message's place while it is edited: a field like the composer's,
// holding the message's text, with Cancel and Send. Return sends, Shift+Return breaks the line,
// Escape cancels. Sending makes a new version from this message.
ColumnLayout {
    id: editor
    objectName: "messageEditor"

    required property string initialText

    signal sent(string text)
    signal cancelled()

    spacing: DesignTokens.spacingS

    Component.onCompleted: {
        field.forceActiveFocus()
        field.cursorPosition = field.length
    }

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(field.implicitHeight,
                                         10 * metrics.lineSpacing + field.topPadding + field.bottomPadding)
        clip: true

        background: Rectangle {
            radius: DesignTokens.radiusL
            color: DesignTokens.surface
            border.width: 1
            border.color: DesignTokens.accent
        }

        TextArea {
            id: field
            objectName: "messageEditorInput"
            padding: DesignTokens.spacingS
            wrapMode: TextArea.Wrap
            background: null
            text: editor.initialText
            Accessible.name: qsTr("Edit message")

            Keys.onReturnPressed: event => editor.submit(event)
            Keys.onEnterPressed: event => editor.submit(event)
            Keys.onEscapePressed: editor.cancelled()
        }
    }

    FontMetrics {
        id: metrics
        font: field.font
    }

    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: DesignTokens.spacingS

        QuietButton {
            objectName: "editCancelButton"
            text: qsTr("Cancel")
            onClicked: editor.cancelled()
        }
        PrimaryButton {
            objectName: "editSendButton"
            text: qsTr("Send")
            enabled: field.text.trim().length > 0
            onClicked: editor.sent(field.text)
        }
    }

    function submit(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        editor.sent(field.text)
    }
}
