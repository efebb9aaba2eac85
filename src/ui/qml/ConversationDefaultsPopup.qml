import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// One provider's defaults for new conversations, edited in a popup of the settings window: the
// system prompt, temperature, top-p and maximum tokens a conversation started with it begins
// with. Opening loads what the provider holds; Save is refused while a field holds what its wire
// would not take, and the reason is shown.
Popup {
    id: popup
    objectName: "conversationDefaultsPopup"

    required property ConversationDefaultsController defaults

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    padding: 14
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: popup.defaults.load()

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            text: qsTr("New conversations with this provider start with")
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            text: qsTr("System prompt")
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            background: Rectangle {
                radius: 4
                color: palette.base
                border.width: 1
                border.color: DesignTokens.border
            }
            TextArea {
                objectName: "defaultSystemPromptField"
                text: popup.defaults.systemPrompt
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("Instructions sent before every turn")
                Accessible.name: qsTr("Default system prompt")
                onTextChanged: popup.defaults.systemPrompt = text
            }
        }

        GridLayout {
            columns: 2
            columnSpacing: 10
            rowSpacing: 6
            Layout.fillWidth: true

            Label { text: qsTr("Temperature") }
            TextField {
                objectName: "defaultTemperatureField"
                Layout.fillWidth: true
                text: popup.defaults.temperature
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Default temperature")
                onTextEdited: popup.defaults.temperature = text
            }
            Label { text: qsTr("Top-p") }
            TextField {
                objectName: "defaultTopPField"
                Layout.fillWidth: true
                text: popup.defaults.topP
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Default top-p")
                onTextEdited: popup.defaults.topP = text
            }
            Label { text: qsTr("Maximum tokens") }
            TextField {
                objectName: "defaultMaxTokensField"
                Layout.fillWidth: true
                text: popup.defaults.maxTokens
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Default maximum tokens")
                onTextEdited: popup.defaults.maxTokens = text
            }
        }

        PlainLabel {
            objectName: "conversationDefaultsProblem"
            Layout.fillWidth: true
            visible: text.length > 0
            text: popup.defaults.problem
            wrapMode: Text.Wrap
            color: DesignTokens.error
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                text: qsTr("Clear")
                onClicked: popup.defaults.clear()
            }
            Item { Layout.fillWidth: true }
            Button {
                text: qsTr("Cancel")
                onClicked: popup.close()
            }
            Button {
                objectName: "saveConversationDefaults"
                text: qsTr("Save")
                highlighted: true
                enabled: popup.defaults.problem.length === 0
                onClicked: {
                    if (popup.defaults.save())
                        popup.close()
                }
            }
        }
    }
}
