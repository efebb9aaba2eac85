import QtQuick
import QtQuick.Controls

// A list item: its marker ("•", or the number and a full stop) and beside it the item's text.
Row {
    id: item

    required property string richText
    property string marker

    spacing: 6

    Label {
        id: markerLabel
        text: item.marker
        textFormat: Text.PlainText
    }
    InlineText {
        width: item.width - markerLabel.width - item.spacing
        richText: item.richText
    }
}
