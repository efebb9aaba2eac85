import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The conversation column's top row: provider picker, model menu with its refresh button, the
// conversation's token total, the conversation settings (marked when set), and the export and
// settings buttons. One compact line on the transcript's surface, its ends on the reading
// column's edges, so the menus and the actions line up with the messages below.
ColumnPane {
    id: pane
    objectName: "headerView"

    required property HeaderController header
    required property ProviderStore store

    signal openSettings()

    topPadding: DesignTokens.spacingXs
    bottomPadding: DesignTokens.spacingXs

    RowLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        ComboBox {
            id: providerPicker
            objectName: "providerPicker"
            Layout.maximumWidth: 200
            Layout.preferredWidth: Math.min(implicitWidth, 200)
            // Quiet until hovered, as the other header controls: the name, then a chevron.
            leftPadding: DesignTokens.spacingS
            rightPadding: DesignTokens.spacingS + DesignTokens.iconSizeS + DesignTokens.spacingXs
            font.weight: Font.DemiBold
            model: pane.store.model
            textRole: "name"
            currentIndex: pane.header.selectedProviderIndex
            onActivated: (index) => pane.header.selectProviderAt(index)
            Accessible.name: qsTr("Provider")

            contentItem: PlainLabel {
                text: providerPicker.displayText
                font: providerPicker.font
                color: DesignTokens.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
            }
            indicator: TintedIcon {
                x: providerPicker.width - width - DesignTokens.spacingS
                anchors.verticalCenter: parent.verticalCenter
                file: "chevron-down"
            }
            background: Rectangle {
                implicitHeight: DesignTokens.controlHeight
                radius: DesignTokens.radiusM
                color: providerPicker.down ? DesignTokens.selectedFill
                                           : providerPicker.hovered ? DesignTokens.hoverFill : "transparent"
                border.width: providerPicker.visualFocus ? 2 : 0
                border.color: DesignTokens.accent
            }

            // The style's entries would read a name that looks like markup as rich text.
            delegate: PlainMenuItem {
                id: providerItem
                required property int index
                required property string name
                objectName: "providerItem" + providerItem.index
                width: ListView.view.width
                text: providerItem.name
                font.weight: providerPicker.currentIndex === providerItem.index ? Font.DemiBold : Font.Normal // qmllint disable unqualified
                highlighted: providerPicker.highlightedIndex === providerItem.index // qmllint disable unqualified
                hoverEnabled: providerPicker.hoverEnabled // qmllint disable unqualified
            }
        }

        RowLayout {
            spacing: DesignTokens.spacingXs

            ToolButton {
                id: modelButton
                objectName: "modelMenuButton"
                enabled: pane.header.hasSelectedProvider
                focusPolicy: Qt.StrongFocus
                Accessible.name: pane.header.modelLabel
                onClicked: modelMenu.popup(modelButton, 0, modelButton.height)
                leftPadding: DesignTokens.spacingS
                rightPadding: DesignTokens.spacingS
                opacity: enabled ? 1 : 0.35

                contentItem: RowLayout {
                    spacing: DesignTokens.spacingXs
                    PlainLabel {
                        objectName: "modelLabel"
                        text: pane.header.modelLabel
                        font.pointSize: DesignTokens.smallSize
                        color: DesignTokens.secondaryText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.maximumWidth: 220
                    }
                    TintedIcon {
                        file: "chevron-down"
                    }
                }
                background: Rectangle {
                    implicitHeight: DesignTokens.controlHeight
                    radius: DesignTokens.radiusM
                    color: modelButton.down ? DesignTokens.selectedFill
                                            : modelButton.hovered ? DesignTokens.hoverFill : "transparent"
                    border.width: modelButton.visualFocus ? 2 : 0
                    border.color: DesignTokens.accent
                }

                PopupMenu {
                    id: modelMenu
                    objectName: "modelMenu"

                    // Elided rather than cut where the menu is narrower than the text.
                    PlainMenuItem {
                        objectName: "noModelsItem"
                        text: qsTr("No models loaded — tap the refresh button")
                        enabled: false
                        visible: pane.header.modelList.length === 0
                        height: visible ? implicitHeight : 0
                    }

                    Instantiator {
                        model: pane.header.modelList
                        // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
                        delegate: PlainMenuItem {
                            id: modelItem
                            required property int index
                            required property string modelData
                            objectName: "modelItem:" + modelItem.modelData
                            text: pane.header.modelLabels[modelItem.index] // qmllint disable unqualified
                            icon.source: modelItem.modelData === pane.header.selectedModel // qmllint disable unqualified
                                         ? Qt.resolvedUrl("icons/checkmark.svg")
                                         : Qt.resolvedUrl("icons/blank.svg")
                            onTriggered: pane.header.selectModel(modelItem.modelData) // qmllint disable unqualified
                        }
                        onObjectAdded: (index, object) => modelMenu.insertItem(index + 1, object)
                        onObjectRemoved: (index, object) => modelMenu.removeItem(object)
                    }
                }
            }

            Item {
                implicitWidth: refreshButton.implicitWidth
                implicitHeight: refreshButton.implicitHeight

                IconButton {
                    id: refreshButton
                    objectName: "refreshModelsButton"
                    anchors.fill: parent
                    toolTipText: qsTr("Fetch model list from provider")
                    iconName: "view-refresh"
                    iconFile: "refresh.svg"
                    iconSize: DesignTokens.iconSizeS
                    enabled: pane.header.hasSelectedProvider && !pane.header.fetchingModels
                    opacity: pane.header.fetchingModels ? 0 : enabled ? 1 : 0.35
                    onClicked: pane.header.fetchModels()
                }
                BusyIndicator {
                    objectName: "fetchingIndicator"
                    anchors.centerIn: parent
                    width: DesignTokens.iconSizeM
                    height: DesignTokens.iconSizeM
                    padding: 0
                    visible: pane.header.fetchingModels
                    running: visible
                }
            }
        }

        PlainLabel {
            objectName: "tokenTotal"
            visible: pane.header.tokenTotalText.length > 0
            text: pane.header.tokenTotalText
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
        }

        PlainLabel {
            objectName: "costTotal"
            visible: pane.header.costTotalText.length > 0
            text: pane.header.costTotalText
            font.pointSize: DesignTokens.smallSize
            color: DesignTokens.secondaryText
        }

        Item {
            Layout.fillWidth: true
        }

        IconButton {
            id: conversationSettingsButton
            objectName: "conversationSettingsButton"
            toolTipText: pane.header.conversationSettings.isSet ? qsTr("Conversation settings (set)")
                                                                : qsTr("Conversation settings")
            iconName: ""
            iconFile: "sliders.svg"
            enabled: pane.header.conversationSettings.available
            onClicked: conversationSettingsPopup.opened ? conversationSettingsPopup.close()
                                                        : conversationSettingsPopup.open()

            // The mark that this conversation sends its own system prompt or parameters.
            Rectangle {
                objectName: "conversationSettingsMark"
                visible: pane.header.conversationSettings.isSet
                width: DesignTokens.spacingS - 1
                height: width
                radius: width / 2
                color: DesignTokens.accent
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: DesignTokens.spacingXs
            }

            ConversationSettingsPopup {
                id: conversationSettingsPopup
                settings: pane.header.conversationSettings
                y: conversationSettingsButton.height
                x: conversationSettingsButton.width - width
            }
        }
        IconButton {
            objectName: "exportButton"
            toolTipText: qsTr("Export conversation as Markdown")
            iconName: "document-save-as"
            iconFile: "export.svg"
            enabled: pane.header.canExport
            onClicked: pane.header.exportCurrent()
        }
        IconButton {
            objectName: "settingsButton"
            toolTipText: qsTr("Settings")
            iconName: "preferences-system"
            iconFile: "settings.svg"
            onClicked: pane.openSettings()
        }
    }
}
