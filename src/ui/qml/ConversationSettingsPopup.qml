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

    width: DesignTokens.dialogWidthM
    padding: DesignTokens.spacingL
    background: PanelBackground {}
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    onAboutToShow: popup.settings.edit()

    contentItem: ColumnLayout {
        spacing: DesignTokens.spacingS

        Label {
            text: qsTr("System prompt")
            font.weight: Font.DemiBold
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            background: Rectangle {
                radius: DesignTokens.radiusS
                color: DesignTokens.surface
                border.width: DesignTokens.hairline
                border.color: DesignTokens.border
            }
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
            columnSpacing: DesignTokens.spacingM
            rowSpacing: DesignTokens.spacingS
            Layout.fillWidth: true

            FormLabel { text: qsTr("Temperature") }
            FormField {
                objectName: "temperatureField"
                Layout.fillWidth: true
                text: popup.settings.temperature
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Temperature")
                onTextEdited: popup.settings.temperature = text
            }
            FormLabel { text: qsTr("Top-p") }
            FormField {
                objectName: "topPField"
                Layout.fillWidth: true
                text: popup.settings.topP
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Top-p")
                onTextEdited: popup.settings.topP = text
            }
            FormLabel { text: qsTr("Maximum tokens") }
            FormField {
                objectName: "maxTokensField"
                Layout.fillWidth: true
                text: popup.settings.maxTokens
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Maximum tokens")
                onTextEdited: popup.settings.maxTokens = text
            }
            FormLabel { text: qsTr("Reasoning effort") }
            FormComboBox {
                objectName: "effortPicker"
                Layout.fillWidth: true
                model: popup.settings.effortLabels
                currentIndex: popup.settings.effortIndex
                Accessible.name: qsTr("Reasoning effort")
                onActivated: (index) => popup.settings.effortIndex = index
            }
            FormLabel { text: qsTr("Thinking budget") }
            FormField {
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
            QuietButton {
                objectName: "clearConversationSettings"
                text: qsTr("Clear")
                onClicked: popup.settings.clear()
            }
            Item { Layout.fillWidth: true }
            QuietButton {
                text: qsTr("Cancel")
                onClicked: popup.close()
            }
            PrimaryButton {
                objectName: "saveConversationSettings"
                text: qsTr("Save")
                enabled: popup.settings.problem.length === 0
                onClicked: {
                    if (popup.settings.save())
                        popup.close()
                }
            }
        }
    }
}
