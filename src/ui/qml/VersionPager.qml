import QtQuick
import QtQuick.Controls
import Orvane.Ui

// "‹ 2/3 ›" beside a message with versions: the arrows show the version before or after, and the
// shown path changes with it. Disabled while a reply streams.
Row {
    id: pager

    required property int versionNumber
    required property int versionCount
    property bool busy: false

    signal paged(int step)

    spacing: 0
    visible: versionCount > 1

    ToolButton {
        objectName: "previousVersionButton"
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        padding: 2
        text: "‹"
        font: TranscriptFonts.caption
        enabled: !pager.busy && pager.versionNumber > 1
        Accessible.name: qsTr("Previous version")
        ToolTip.text: Accessible.name
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        onClicked: pager.paged(-1)
    }
    Label {
        objectName: "versionLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("%1/%2").arg(pager.versionNumber).arg(pager.versionCount)
        textFormat: Text.PlainText
        font: TranscriptFonts.caption
        color: DesignTokens.secondaryText
    }
    ToolButton {
        objectName: "nextVersionButton"
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        padding: 2
        text: "›"
        font: TranscriptFonts.caption
        enabled: !pager.busy && pager.versionNumber < pager.versionCount
        Accessible.name: qsTr("Next version")
        ToolTip.text: Accessible.name
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        onClicked: pager.paged(1)
    }
}
