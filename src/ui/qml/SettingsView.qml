import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Orvane.Ui

// The settings window's content: the providers on the left with add and remove, the editor of
// the selected one on the right, and the backup bar at the foot.
Pane {
    id: pane
    objectName: "settingsView"

    required property ProviderStore store
    required property ConversationStore chats
    required property FileChooser fileChooser

    // Fills the list selection the first time the window shows.
    function onShown() {
        settings.onShown()
    }

    padding: 0

    SettingsController {
        id: settings
        objectName: "settingsController"
        store: pane.store
        chats: pane.chats
        fileChooser: pane.fileChooser
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                Layout.preferredWidth: 200
                Layout.minimumWidth: 180
                Layout.maximumWidth: 220
                Layout.fillHeight: true
                spacing: 0

                // Lists sit on the base colour, like the desktop's own lists.
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: palette.base

                    ListView {
                        id: providerList
                        objectName: "providerList"
                        anchors.fill: parent
                        clip: true
                        focus: true
                        activeFocusOnTab: true
                        keyNavigationEnabled: false
                        boundsBehavior: Flickable.StopAtBounds
                        model: pane.store.model
                        currentIndex: settings.selectedRow
                        ScrollBar.vertical: ScrollBar {}

                        Keys.onUpPressed: settings.selectAdjacent(-1)
                        Keys.onDownPressed: settings.selectAdjacent(1)

                        // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                        delegate: ItemDelegate {
                            id: providerRow
                            required property int index
                            required property string name
                            required property bool hasKey

                            objectName: "providerRow" + providerRow.index
                            width: ListView.view.width
                            highlighted: providerRow.index === settings.selectedRow // qmllint disable unqualified
                            focusPolicy: Qt.NoFocus
                            leftPadding: 10
                            rightPadding: 8
                            Accessible.name: providerRow.name
                            onClicked: settings.select(providerRow.index) // qmllint disable unqualified

                            // The mark's tooltip needs its hover handler's id: this row is built at once.
                            contentItem: RowLayout { // qmllint disable deferred-property-id
                                spacing: 6
                                PlainLabel {
                                    Layout.fillWidth: true
                                    text: providerRow.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: providerRow.highlighted ? providerRow.palette.highlightedText
                                                                   : providerRow.palette.windowText
                                }
                                IconImage {
                                    objectName: "noKeyMark"
                                    visible: !providerRow.hasKey
                                    source: Qt.resolvedUrl("icons/warning.svg")
                                    sourceSize.width: 14
                                    sourceSize.height: 14
                                    Accessible.name: qsTr("No API key")
                                    HoverHandler {
                                        id: markHover
                                    }
                                    HintToolTip {
                                        text: qsTr("No API key")
                                        visible: markHover.hovered
                                        delay: 400
                                    }
                                }
                            }
                        }
                    }
                }

                Divider {}

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 6
                    spacing: 4

                    IconButton {
                        id: addButton
                        objectName: "addProviderButton"
                        toolTipText: qsTr("Add provider")
                        iconName: "list-add"
                        iconFile: "plus.svg"
                        onClicked: presetMenu.popup(addButton, 0, addButton.height)

                        Menu {
                            id: presetMenu
                            objectName: "presetMenu"

                            // Two groups, each headed by a disabled entry: the clouds, then the
                            // servers on this computer, appended after them.
                            PlainMenuItem {
                                objectName: "presetGroup:cloud"
                                text: qsTr("Cloud")
                                enabled: false
                                font.bold: true
                            }
                            MenuSeparator {}
                            PlainMenuItem {
                                objectName: "presetGroup:local"
                                text: qsTr("On this computer")
                                enabled: false
                                font.bold: true
                            }
                            Instantiator {
                                model: settings.cloudPresets
                                // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                                delegate: PlainMenuItem {
                                    id: cloudItem
                                    required property int modelData
                                    objectName: "preset:" + settings.presetNames[cloudItem.modelData] // qmllint disable unqualified
                                    text: settings.presetNames[cloudItem.modelData] // qmllint disable unqualified
                                    onTriggered: settings.addPreset(cloudItem.modelData) // qmllint disable unqualified
                                }
                                onObjectAdded: (index, object) => presetMenu.insertItem(index + 1, object)
                                onObjectRemoved: (index, object) => presetMenu.removeItem(object)
                            }
                            Instantiator {
                                model: settings.localPresets
                                delegate: PlainMenuItem {
                                    id: localItem
                                    required property int modelData
                                    objectName: "preset:" + settings.presetNames[localItem.modelData] // qmllint disable unqualified
                                    text: settings.presetNames[localItem.modelData] // qmllint disable unqualified
                                    onTriggered: settings.addPreset(localItem.modelData) // qmllint disable unqualified
                                }
                                onObjectAdded: (index, object) => presetMenu.addItem(object)
                                onObjectRemoved: (index, object) => presetMenu.removeItem(object)
                            }
                        }
                    }
                    IconButton {
                        objectName: "removeProviderButton"
                        toolTipText: qsTr("Remove provider")
                        iconName: "list-remove"
                        iconFile: "minus.svg"
                        enabled: settings.canRemove
                        onClicked: settings.removeSelected()
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }

            Divider {
                vertical: true
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ProviderEditor {
                    anchors.fill: parent
                    anchors.bottomMargin: defaultsRow.height
                    opacity: settings.editor !== null ? 1 : 0
                    enabled: settings.editor !== null
                    editor: settings.editor
                }

                // The provider's defaults for new conversations, below its form.
                RowLayout {
                    id: defaultsRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    visible: settings.editor !== null
                    spacing: 8

                    ConversationDefaultsController {
                        id: defaults
                        store: pane.store
                        providerID: settings.editor ? settings.editor.providerID : ""
                    }
                    Button {
                        objectName: "conversationDefaultsButton"
                        text: defaults.isSet ? qsTr("Defaults for new conversations (set)…")
                                             : qsTr("Defaults for new conversations…")
                        onClicked: defaultsPopup.open()
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    ConversationDefaultsPopup {
                        id: defaultsPopup
                        defaults: defaults
                    }
                }

                ColumnLayout {
                    objectName: "noProviderPlaceholder"
                    anchors.centerIn: parent
                    visible: settings.editor === null
                    spacing: 8

                    IconImage {
                        Layout.alignment: Qt.AlignHCenter
                        source: Qt.resolvedUrl("icons/key.svg")
                        name: "dialog-password"
                        sourceSize.width: 32
                        sourceSize.height: 32
                        color: pane.palette.placeholderText
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Add a provider with the + button.")
                        color: pane.palette.placeholderText
                    }
                }
            }
        }

        Divider {}

        AppearanceRow {
            Layout.fillWidth: true
        }

        Divider {}

        BackupBar {
            Layout.fillWidth: true
            settings: settings
            onExportRequested: exportOptions.open()
        }

        HistoryBar {
            Layout.fillWidth: true
            Layout.topMargin: -8
            history: history
            onSnapshotsRequested: snapshotsDialog.open()
        }
    }

    HistoryController {
        id: history
        objectName: "historyController"
        chats: pane.chats
        fileChooser: pane.fileChooser
    }

    ExportOptionsDialog {
        id: exportOptions
        settings: settings
    }

    PassphraseDialog {
        settings: settings
    }

    SnapshotsDialog {
        id: snapshotsDialog
        history: history
    }
}
