import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Orvane.Ui

// The form for one provider. It edits a copy: nothing reaches the store before Save, except a
// fetched model list. The fields sit in one grid, so every section's fields line up under the
// same labels; Save stays in view below the scrolling fields.
Pane {
    id: view
    objectName: "providerEditor"

    required property ProviderEditorController editor
    // Actions of the window shown at the end of the Save row.
    property alias trailingActions: trailing.data

    padding: 0
    background: null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroller
            objectName: "providerFormScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            GridLayout {
                x: DesignTokens.spacingL
                width: scroller.availableWidth - 2 * DesignTokens.spacingL
                columns: 2
                columnSpacing: DesignTokens.spacingM
                rowSpacing: DesignTokens.spacingS

                Item {
                    Layout.columnSpan: 2
                    implicitHeight: DesignTokens.spacingXs
                }

                FormLabel {
                    text: qsTr("Name")
                }
                FormField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.name : ""
                    onTextEdited: view.editor.name = text
                    Accessible.name: qsTr("Name")
                }

                FormLabel {
                    text: qsTr("Type")
                }
                FormComboBox {
                    objectName: "typePicker"
                    Layout.fillWidth: true
                    model: view.editor ? view.editor.wireLabels : []
                    currentIndex: view.editor ? view.editor.wireIndex : -1
                    onActivated: (index) => view.editor.wireIndex = index
                    Accessible.name: qsTr("Type")
                }

                FormLabel {
                    text: qsTr("Base URL")
                }
                FormField {
                    objectName: "baseURLField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.baseURL : ""
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.baseURL = text
                    Accessible.name: qsTr("Base URL")
                }

                Item {
                    visible: unencryptedWarning.visible
                }
                Label {
                    id: unencryptedWarning
                    objectName: "unencryptedWarning"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.keySentUnencrypted
                    text: qsTr("The key will be sent unencrypted")
                    font.pointSize: DesignTokens.smallSize
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }

                FormLabel {
                    text: qsTr("Model")
                }
                FormField {
                    objectName: "modelField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.model : ""
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.model = text
                    Accessible.name: qsTr("Model")
                }

                Item {}
                // A positioner: it follows its children's visibility at once.
                Row {
                    Layout.fillWidth: true
                    spacing: DesignTokens.spacingS

                    BusyIndicator {
                        objectName: "fetchingIndicator"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.editor && view.editor.isFetching
                        running: visible
                        implicitWidth: DesignTokens.iconSizeM
                        implicitHeight: DesignTokens.iconSizeM
                        padding: 0
                    }
                    Label {
                        objectName: "fetchingLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.editor && view.editor.isFetching
                        text: qsTr("Fetching models…")
                        font.pointSize: DesignTokens.smallSize
                        color: DesignTokens.secondaryText
                    }
                    QuietButton {
                        objectName: "fetchModelsButton"
                        visible: !(view.editor && view.editor.isFetching)
                        text: qsTr("Fetch models")
                        onClicked: view.editor.fetchModels()
                    }
                    QuietButton {
                        id: chooseButton
                        objectName: "chooseModelButton"
                        visible: view.editor && !view.editor.isFetching && view.editor.fetchedModels.length > 0
                        text: view.editor ? view.editor.chooseLabel : ""
                        onClicked: chooseMenu.popup(chooseButton, 0, chooseButton.height)

                        PopupMenu {
                            id: chooseMenu
                            objectName: "chooseModelMenu"

                            Instantiator {
                                model: view.editor ? view.editor.fetchedModels : []
                                // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                                delegate: PlainMenuItem {
                                    id: chooseItem
                                    required property int index
                                    required property string modelData
                                    objectName: "choose:" + chooseItem.modelData
                                    text: view.editor ? view.editor.fetchedModelLabels[chooseItem.index] : "" // qmllint disable unqualified
                                    onTriggered: view.editor.chooseModel(chooseItem.modelData) // qmllint disable unqualified
                                }
                                onObjectAdded: (index, object) => chooseMenu.insertItem(index, object)
                                onObjectRemoved: (index, object) => chooseMenu.removeItem(object)
                            }
                        }
                    }
                }

                Item {
                    visible: fetchError.visible
                }
                PlainLabel {
                    id: fetchError
                    objectName: "fetchError"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.fetchError.length > 0
                    text: view.editor ? view.editor.fetchError : ""
                    font.pointSize: DesignTokens.smallSize
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }

                SectionHeading {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    text: qsTr("API key")
                }
                Item {}
                FormCheckBox {
                    objectName: "noKeyCheck"
                    Layout.fillWidth: true
                    text: qsTr("No key needed (a server on this computer)")
                    checked: view.editor !== null && view.editor.noKey
                    onToggled: view.editor.noKey = checked
                }
                Item {
                    visible: apiKeyField.visible
                }
                FormField {
                    id: apiKeyField
                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    visible: !(view.editor !== null && view.editor.noKey)
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    placeholderText: qsTr("Paste API key")
                    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: view.editor ? view.editor.apiKey : ""
                    onTextEdited: view.editor.apiKey = text
                    Accessible.name: qsTr("Paste API key")
                }

                Item {}
                ConnectionTestRow {
                    Layout.fillWidth: true
                    editor: view.editor
                }

                SectionHeading {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    text: qsTr("Network")
                }
                FormLabel {
                    text: qsTr("Proxy")
                }
                FormField {
                    objectName: "proxyField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("System proxy, or http://host:port")
                    text: view.editor ? view.editor.proxy : ""
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.proxy = text
                    Accessible.name: qsTr("Proxy")
                }
                Item {
                    visible: proxyCredentialsKept.visible
                }
                Label {
                    id: proxyCredentialsKept
                    objectName: "proxyCredentialsKept"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.proxyCredentialsKept
                    text: qsTr("The proxy's user name and password are kept in the keyring.")
                    font.pointSize: DesignTokens.smallSize
                    color: DesignTokens.secondaryText
                    wrapMode: Text.Wrap
                }
                Item {
                    visible: proxyProblem.visible
                }
                PlainLabel {
                    id: proxyProblem
                    objectName: "proxyProblem"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.proxyProblem.length > 0
                    text: view.editor ? view.editor.proxyProblem : ""
                    font.pointSize: DesignTokens.smallSize
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }
                FormLabel {
                    Layout.columnSpan: 2
                    Layout.topMargin: DesignTokens.spacingXs
                    text: qsTr("Extra headers")
                }
                HeaderRowsEditor {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    rows: view.editor ? view.editor.headers : null
                }

                SectionHeading {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    text: qsTr("Prices per million tokens")
                }
                PriceRowsEditor {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    rows: view.editor ? view.editor.prices : null
                }

                Item {
                    Layout.columnSpan: 2
                    implicitHeight: DesignTokens.spacingS
                }
            }
        }

        Divider {}

        // Save, its outcome, and the window's actions for this provider; why Save wrote nothing
        // goes under them, across the whole pane.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: DesignTokens.spacingS
            Layout.leftMargin: DesignTokens.spacingL
            Layout.rightMargin: DesignTokens.spacingL
            spacing: DesignTokens.spacingXs

            RowLayout {
                Layout.fillWidth: true
                spacing: DesignTokens.spacingM

                PrimaryButton {
                    objectName: "saveButton"
                    text: qsTr("Save")
                    onClicked: view.editor.save()
                }
                RowLayout {
                    objectName: "savedMark"
                    visible: view.editor !== null && view.editor.savedNote
                    spacing: DesignTokens.spacingXs
                    IconImage {
                        source: Qt.resolvedUrl("icons/saved.svg")
                        sourceSize.width: DesignTokens.iconSizeM
                        sourceSize.height: DesignTokens.iconSizeM
                        color: DesignTokens.success
                    }
                    Label {
                        text: qsTr("Saved")
                        color: DesignTokens.success
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                RowLayout {
                    id: trailing
                    spacing: DesignTokens.spacingS
                }
            }
            PlainLabel {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: view.editor !== null && view.editor.saveError.length > 0
                text: view.editor ? view.editor.saveError : ""
                font.pointSize: DesignTokens.smallSize
                color: DesignTokens.error
                wrapMode: Text.Wrap
            }
        }
    }
}
