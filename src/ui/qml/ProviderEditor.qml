import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Orvane.Ui

// The form for one provider. It edits a copy: nothing reaches the store before Save, except a
// fetched model list.
// Save stays in view below the scrolling fields.
Pane {
    id: view
    objectName: "providerEditor"

    required property ProviderEditorController editor

    padding: 0
    background: null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

    ScrollView {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

    ColumnLayout {
        width: scroller.availableWidth
        spacing: 14

        GroupBox {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 0

            GridLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                columns: 2
                columnSpacing: 10
                rowSpacing: 8

                Label {
                    text: qsTr("Name")
                }
                TextField {
                    objectName: "nameField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.name : ""
                    onTextEdited: view.editor.name = text
                    Accessible.name: qsTr("Name")
                }

                Label {
                    text: qsTr("Type")
                }
                ComboBox {
                    objectName: "typePicker"
                    Layout.fillWidth: true
                    model: view.editor ? view.editor.wireLabels : []
                    currentIndex: view.editor ? view.editor.wireIndex : -1
                    onActivated: (index) => view.editor.wireIndex = index
                    Accessible.name: qsTr("Type")
                }

                Label {
                    text: qsTr("Base URL")
                }
                TextField {
                    objectName: "baseURLField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.baseURL : ""
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.baseURL = text
                    Accessible.name: qsTr("Base URL")
                }

                Item {
                    implicitWidth: 1
                    visible: unencryptedWarning.visible
                }
                Label {
                    id: unencryptedWarning
                    objectName: "unencryptedWarning"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.keySentUnencrypted
                    text: qsTr("The key will be sent unencrypted")
                    font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }

                Label {
                    text: qsTr("Model")
                }
                TextField {
                    objectName: "modelField"
                    Layout.fillWidth: true
                    text: view.editor ? view.editor.model : ""
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.model = text
                    Accessible.name: qsTr("Model")
                }

                Item {
                    implicitWidth: 1
                }
                // A positioner: it follows its children's visibility at once.
                Row {
                    Layout.fillWidth: true
                    spacing: 8

                    BusyIndicator {
                        objectName: "fetchingIndicator"
                        visible: view.editor && view.editor.isFetching
                        running: visible
                        implicitWidth: 16
                        implicitHeight: 16
                        padding: 0
                    }
                    Label {
                        objectName: "fetchingLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.editor && view.editor.isFetching
                        text: qsTr("Fetching models…")
                        font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                        color: view.palette.placeholderText
                    }
                    Button {
                        objectName: "fetchModelsButton"
                        visible: !(view.editor && view.editor.isFetching)
                        text: qsTr("Fetch models")
                        onClicked: view.editor.fetchModels()
                    }
                    Button {
                        id: chooseButton
                        objectName: "chooseModelButton"
                        visible: view.editor && !view.editor.isFetching && view.editor.fetchedModels.length > 0
                        text: view.editor ? view.editor.chooseLabel : ""
                        onClicked: chooseMenu.popup(chooseButton, 0, chooseButton.height)

                        Menu {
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
                    implicitWidth: 1
                    visible: fetchError.visible
                }
                PlainLabel {
                    id: fetchError
                    objectName: "fetchError"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.fetchError.length > 0
                    text: view.editor ? view.editor.fetchError : ""
                    font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }
            }
        }

        ConnectionTestRow {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            editor: view.editor
        }

        GroupBox {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            title: qsTr("API key")

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 6

            CheckBox {
                objectName: "noKeyCheck"
                text: qsTr("No key needed (a server on this computer)")
                checked: view.editor !== null && view.editor.noKey
                onToggled: view.editor.noKey = checked
            }
            TextField {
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
            }
        }

        GroupBox {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            title: qsTr("Network")

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 6

                TextField {
                    objectName: "proxyField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("System proxy, or http://host:port")
                    text: view.editor ? view.editor.proxy : ""
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: view.editor.proxy = text
                    Accessible.name: qsTr("Proxy")
                }
                Label {
                    objectName: "proxyCredentialsKept"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.proxyCredentialsKept
                    text: qsTr("The proxy's user name and password are kept in the keyring.")
                    font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                    color: view.palette.placeholderText
                    wrapMode: Text.Wrap
                }
                PlainLabel {
                    id: proxyProblem
                    objectName: "proxyProblem"
                    Layout.fillWidth: true
                    visible: view.editor !== null && view.editor.proxyProblem.length > 0
                    text: view.editor ? view.editor.proxyProblem : ""
                    font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                    color: DesignTokens.error
                    wrapMode: Text.Wrap
                }
                Label {
                    text: qsTr("Extra headers")
                }
                HeaderRowsEditor {
                    Layout.fillWidth: true
                    rows: view.editor ? view.editor.headers : null
                }
            }
        }

        GroupBox {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            title: qsTr("Prices per million tokens")

            PriceRowsEditor {
                anchors.left: parent.left
                anchors.right: parent.right
                rows: view.editor ? view.editor.prices : null
            }
        }


        Item {
            implicitHeight: 2
        }
    }
    }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            spacing: 10

            Button {
                objectName: "saveButton"
                text: qsTr("Save")
                highlighted: true
                onClicked: view.editor.save()
            }
            RowLayout {
                objectName: "savedMark"
                visible: view.editor !== null && view.editor.savedNote
                spacing: 4
                IconImage {
                    source: Qt.resolvedUrl("icons/saved.svg")
                    sourceSize.width: 14
                    sourceSize.height: 14
                }
                Label {
                    text: qsTr("Saved")
                    color: DesignTokens.success
                }
            }
            PlainLabel {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: view.editor !== null && view.editor.saveError.length > 0
                text: view.editor ? view.editor.saveError : ""
                font.pixelSize: Math.round(view.font.pixelSize * 0.85)
                color: DesignTokens.error
                wrapMode: Text.Wrap
            }
            Item {
                Layout.fillWidth: true
                visible: !(view.editor !== null && view.editor.saveError.length > 0)
            }
        }
    }
}
