import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// "Test connection" and how the last test went, in plain words.
RowLayout {
    id: row
    objectName: "connectionTestRow"

    required property ProviderEditorController editor
    readonly property ConnectionTest test: editor ? editor.connectionTest : null

    spacing: DesignTokens.spacingS

    QuietButton {
        objectName: "testConnectionButton"
        text: qsTr("Test connection")
        enabled: row.test !== null && !row.test.running
        onClicked: row.editor.testConnection()
    }
    BusyIndicator {
        visible: row.test !== null && row.test.running
        running: visible
        implicitWidth: DesignTokens.iconSizeM
        implicitHeight: DesignTokens.iconSizeM
        padding: 0
    }
    PlainLabel {
        id: result
        objectName: "connectionTestResult"
        Layout.fillWidth: true
        visible: row.test !== null && !row.test.running && row.test.resultText.length > 0
        text: row.test ? row.test.resultText : ""
        color: row.test && row.test.succeeded ? DesignTokens.success : DesignTokens.error
        wrapMode: Text.Wrap
    }
}
