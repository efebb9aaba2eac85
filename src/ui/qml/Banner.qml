import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import Orvane.Ui

// A strip across a window, hidden while it has no text: a warning, or (warning false) a plain
// note. The text is shown as it is, never as markup: it holds file names and the system's
// messages.
Pane {
    id: banner

    property string text
    property bool warning: true

    signal dismissed()

    visible: text.length > 0
    // A card inset from the window's edges: its fill is drawn inside the pane's margin.
    padding: DesignTokens.spacingS + DesignTokens.spacingM
    topPadding: DesignTokens.spacingS + DesignTokens.spacingS
    bottomPadding: DesignTokens.spacingS + DesignTokens.spacingS
    background: Item {
        PanelBackground {
            anchors.fill: parent
            anchors.margins: DesignTokens.spacingS
            radius: DesignTokens.radiusM
            border.color: banner.warning ? DesignTokens.warning : DesignTokens.border
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: DesignTokens.spacingS

        IconImage {
            visible: banner.warning
            source: Qt.resolvedUrl("icons/warning.svg")
            name: "dialog-warning"
            sourceSize.width: DesignTokens.iconSizeM
            sourceSize.height: DesignTokens.iconSizeM
            color: DesignTokens.warning
        }
        Label {
            objectName: "bannerText"
            color: DesignTokens.text
            Layout.fillWidth: true
            text: banner.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        QuietButton {
            objectName: "bannerDismissButton"
            text: qsTr("Dismiss")
            onClicked: banner.dismissed()
        }
    }
}
