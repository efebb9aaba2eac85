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
    width: DesignTokens.dialogWidthM
    padding: DesignTokens.spacingL
    background: PanelBackground {}
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: popup.defaults.load()

    contentItem: ColumnLayout {
        spacing: DesignTokens.spacingS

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
                radius: DesignTokens.radiusS
                color: DesignTokens.surface
                border.width: DesignTokens.hairline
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
            columnSpacing: DesignTokens.spacingM
            rowSpacing: DesignTokens.spacingS
            Layout.fillWidth: true

            FormLabel { text: qsTr("Temperature") }
            FormField {
                objectName: "defaultTemperatureField"
                Layout.fillWidth: true
                text: popup.defaults.temperature
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Default temperature")
                onTextEdited: popup.defaults.temperature = text
            }
            FormLabel { text: qsTr("Top-p") }
            FormField {
                objectName: "defaultTopPField"
                Layout.fillWidth: true
                text: popup.defaults.topP
                placeholderText: qsTr("Provider default")
                Accessible.name: qsTr("Default top-p")
                onTextEdited: popup.defaults.topP = text
            }
            FormLabel { text: qsTr("Maximum tokens") }
            FormField {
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
            QuietButton {
                text: qsTr("Clear")
                onClicked: popup.defaults.clear()
            }
            Item { Layout.fillWidth: true }
            QuietButton {
                text: qsTr("Cancel")
                onClicked: popup.close()
            }
            PrimaryButton {
                objectName: "saveConversationDefaults"
                text: qsTr("Save")
                enabled: popup.defaults.problem.length === 0
                onClicked: {
                    if (popup.defaults.save())
                        popup.close()
                }
            }
        }
    }
}
