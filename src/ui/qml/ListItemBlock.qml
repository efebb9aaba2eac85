import QtQuick
import QtQuick.Controls

// A list item: its marker ("•", or the number and a full stop) and beside it the item's text.
// The marker sits on the first line's baseline, which inline code can lower. Later pieces of a
// long item keep the indent without the marker.
Item {
    id: item

    required property string richText
    property string marker
    property bool markerShown: true

    implicitHeight: Math.max(markerLabel.implicitHeight, itemText.implicitHeight)

    Label {
        id: markerLabel
        anchors.baseline: itemText.baseline
        opacity: item.markerShown ? 1 : 0
        text: item.marker
        textFormat: Text.PlainText
    }
    InlineText {
        id: itemText
        x: markerLabel.implicitWidth + 6
        width: item.width - x
        richText: item.richText
    }
}
