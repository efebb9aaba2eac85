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

            // The providers, on the window's colour like the main window's conversation list.
            Rectangle {
                Layout.preferredWidth: 200
                Layout.minimumWidth: 180
                Layout.maximumWidth: 220
                Layout.fillHeight: true
                color: DesignTokens.window

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Item {
                        implicitHeight: DesignTokens.spacingS
                    }

                    ListView {
                        id: providerList
                        objectName: "providerList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        focus: true
                        activeFocusOnTab: true
                        keyNavigationEnabled: false
                        boundsBehavior: Flickable.StopAtBounds
                        model: pane.store.model
                        currentIndex: settings.selectedRow
                        spacing: 2 * DesignTokens.hairline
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
                            // The fill is inset from the list's edges; the text sits inside it.
                            topPadding: DesignTokens.spacingS
                            bottomPadding: DesignTokens.spacingS
                            leftPadding: DesignTokens.spacingS + DesignTokens.spacingM
                            rightPadding: DesignTokens.spacingS + DesignTokens.spacingS
                            Accessible.name: providerRow.name
                            onClicked: settings.select(providerRow.index) // qmllint disable unqualified

                            background: Rectangle {
                                anchors.fill: parent
                                anchors.leftMargin: DesignTokens.spacingS
                                anchors.rightMargin: DesignTokens.spacingS
                                radius: DesignTokens.radiusM
                                color: providerRow.highlighted ? DesignTokens.selectedFill
                                     : providerRow.hovered ? DesignTokens.hoverFill : "transparent"
                                Behavior on color {
                                    ColorAnimation {
                                        duration: DesignTokens.durationShort
                                    }
                                }
                                // The list has the keyboard: the selected row says so.
                                border.width: providerRow.highlighted && providerList.activeFocus ? 2 * DesignTokens.hairline : 0 // qmllint disable unqualified
                                border.color: DesignTokens.accent
                            }

                            // The mark's tooltip needs its hover handler's id: this row is built at once.
                            contentItem: RowLayout { // qmllint disable deferred-property-id
                                spacing: DesignTokens.spacingS
                                PlainLabel {
                                    Layout.fillWidth: true
                                    text: providerRow.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.weight: providerRow.highlighted ? Font.DemiBold : Font.Normal
                                    color: DesignTokens.text
                                }
                                IconImage {
                                    objectName: "noKeyMark"
                                    visible: !providerRow.hasKey
                                    source: Qt.resolvedUrl("icons/warning.svg")
                                    sourceSize.width: DesignTokens.iconSizeM
                                    sourceSize.height: DesignTokens.iconSizeM
                                    color: DesignTokens.warning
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

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.margins: DesignTokens.spacingS
                        spacing: DesignTokens.spacingXs

                        IconButton {
                            id: addButton
                            objectName: "addProviderButton"
                            toolTipText: qsTr("Add provider")
                            iconName: "list-add"
                            iconFile: "plus.svg"
                            onClicked: presetMenu.popup(addButton, 0, addButton.height)

                            PopupMenu {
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
            }

            Divider {
                vertical: true
            }

            // The selected provider's form, on the surface.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: DesignTokens.surface

                ConversationDefaultsController {
                    id: defaults
                    store: pane.store
                    providerID: settings.editor ? settings.editor.providerID : ""
                }
                ConversationDefaultsPopup {
                    id: defaultsPopup
                    defaults: defaults
                }

                ProviderEditor {
                    anchors.fill: parent
                    opacity: settings.editor !== null ? 1 : 0
                    enabled: settings.editor !== null
                    editor: settings.editor

                    // The provider's defaults for new conversations, beside its Save.
                    trailingActions: QuietButton {
                        objectName: "conversationDefaultsButton"
                        visible: settings.editor !== null
                        text: defaults.isSet ? qsTr("Defaults for new conversations (set)…")
                                             : qsTr("Defaults for new conversations…")
                        onClicked: defaultsPopup.open()
                    }
                }

                ColumnLayout {
                    objectName: "noProviderPlaceholder"
                    anchors.centerIn: parent
                    width: parent.width - 2 * DesignTokens.spacingXl
                    visible: settings.editor === null
                    spacing: DesignTokens.spacingS

                    IconImage {
                        Layout.alignment: Qt.AlignHCenter
                        source: Qt.resolvedUrl("icons/key.svg")
                        name: "dialog-password"
                        sourceSize.width: DesignTokens.iconSizeL
                        sourceSize.height: DesignTokens.iconSizeL
                        color: DesignTokens.secondaryText
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Add a provider with the + button.")
                        color: DesignTokens.secondaryText
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        Divider {}

        // What holds for the whole program: its look, its configuration and its history.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: programSettings.implicitHeight
            color: DesignTokens.window

            ColumnLayout {
                id: programSettings
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                AppearanceRow {
                    Layout.fillWidth: true
                }

                // The configuration's backup and the history's imports and snapshots, side by
                // side, each with its outcome under its buttons.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: DesignTokens.spacingL
                    Layout.rightMargin: DesignTokens.spacingL
                    Layout.topMargin: DesignTokens.spacingXs
                    Layout.bottomMargin: DesignTokens.spacingM
                    spacing: DesignTokens.spacingL

                    BackupBar {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        settings: settings
                        onExportRequested: exportOptions.open()
                    }

                    HistoryBar {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        history: history
                        onSnapshotsRequested: snapshotsDialog.open()
                    }
                }
            }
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
