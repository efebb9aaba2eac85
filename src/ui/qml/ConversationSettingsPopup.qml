import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The open conversation's system prompt and parameters, edited in a popover under the header
// button. Opening loads what is stored; Save is refused while a field holds what the provider
// would not take, and the reason is shown.
Popup {
    id: popup
    objectName: "conversationSettingsPopup"

    required property ConversationSettingsController settings

    width: 380
    padding: 14
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    onAboutToShow: popup.settings.edit()

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            text: qsTr("System prompt")
            font.weight: Font.DemiBold
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            TextArea {
                objectName: "systemPromptField"
                text: popup.settings.systemPrompt
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("Instructions sent before every turn")
                Accessible.name: qsTr("System prompt")
                onTextChanged: popup.settings.systemPrompt = text
            }
        }

        GridLayout {
            columns: 2
            columnSpacing: 10
            rowSpacing: 6
            Layout.fillWidth: true

            Label { text: qsTr("Temperature") }
            TextField {
                objectName: "temperatureField"
                Layout.fillWidth: true
                text: popup.settings.temperature
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Temperature")
                onTextEdited: popup.settings.temperature = text
            }
            Label { text: qsTr("Top-p") }
            TextField {
                objectName: "topPField"
                Layout.fillWidth: true
                text: popup.settings.topP
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Top-p")
                onTextEdited: popup.settings.topP = text
            }
            Label { text: qsTr("Maximum tokens") }
            TextField {
                objectName: "maxTokensField"
                Layout.fillWidth: true
                text: popup.settings.maxTokens
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Maximum tokens")
                onTextEdited: popup.settings.maxTokens = text
            }
            Label { text: qsTr("Reasoning effort") }
            ComboBox {
                objectName: "effortPicker"
                Layout.fillWidth: true
                model: popup.settings.effortLabels
                currentIndex: popup.settings.effortIndex
                Accessible.name: qsTr("Reasoning effort")
                onActivated: (index) => popup.settings.effortIndex = index
            }
            Label { text: qsTr("Thinking budget") }
            TextField {
                objectName: "thinkingBudgetField"
                Layout.fillWidth: true
                text: popup.settings.thinkingBudget
                placeholderText: qsTr("Off (tokens, Anthropic wire)")
                Accessible.name: qsTr("Thinking budget")
                onTextEdited: popup.settings.thinkingBudget = text
            }
        }

        PlainLabel {
            objectName: "conversationSettingsProblem"
            Layout.fillWidth: true
            visible: text.length > 0
            text: popup.settings.problem
            wrapMode: Text.Wrap
            color: DesignTokens.error
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "clearConversationSettings"
                text: qsTr("Clear")
                onClicked: popup.settings.clear()
            }
            Item { Layout.fillWidth: true }
            Button {
                text: qsTr("Cancel")
                onClicked: popup.close()
            }
            Button {
                objectName: "saveConversationSettings"
                text: qsTr("Save")
                highlighted: true
                enabled: popup.settings.problem.length === 0
                onClicked: {
                    if (popup.settings.save())
                        popup.close()
                }
            }
        }
    }
}
