import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A list item with a hanging indent: its marker ("•", or the number and a full stop) right-aligned
// in a gutter as wide as a two-digit number, and the item's text beside it, so every wrapped line
// starts where the first line's text does and items of bullet and numbered lists line up. A wider
// number widens its own gutter. The marker sits on the first line's baseline, which inline code
// can lower. Later pieces of a long item keep the indent without the marker.
Item {
    id: item

    required property string richText
    property string marker
    property bool markerShown: true

    readonly property real gutterWidth: Math.max(gutterSample.advanceWidth, markerLabel.implicitWidth)
    readonly property real textX: gutterWidth + DesignTokens.spacingS

    implicitHeight: Math.max(markerLabel.implicitHeight, itemText.implicitHeight)

    TextMetrics {
        id: gutterSample
        font: markerLabel.font
        text: "00."
    }
    Label {
        id: markerLabel
        objectName: "listMarker"
        width: item.gutterWidth
        anchors.baseline: itemText.baseline
        horizontalAlignment: Text.AlignRight
        opacity: item.markerShown ? 1 : 0
        text: item.marker
        textFormat: Text.PlainText
        color: DesignTokens.secondaryText
    }
    InlineText {
        id: itemText
        objectName: "listItemText"
        x: item.textX
        width: item.width - x
        richText: item.richText
    }
}
