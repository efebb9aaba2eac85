import QtQuick
import Orvane.Ui

// A row inside a message's tinted box: one piece of a block (or the placeholder), 10 points in
// from the box's edges. The rows of a message draw the box piece by piece, so it reads as one
// rounded box: only its first row rounds the top corners and only its last the bottom ones.
// Blocks are 3 points apart; the pieces of one block follow each other without a gap.
BubbleRow {
    id: row

    required property bool boxStart
    required property bool boxEnd
    required property bool blockStart
    required property bool blockEnd
    // The message is being edited: its editor stands in the header, and the box gives way.
    property bool editedAway: false

    // The row's content, laid out at contentX, contentY within contentWidth.
    default property alias content: holder.data
    readonly property real contentWidth: Math.max(0, boxWidth - 20)
    readonly property real topGap: boxStart ? 10 : blockStart ? 3 : 0
    readonly property real bottomGap: boxEnd ? 10 : 0

    implicitHeight: editedAway ? 0 : topGap + holder.childrenRect.height + bottomGap
    visible: !editedAway

    BoxPiece {
        x: row.boxX
        width: row.boxWidth
        height: row.height
        radius: 10
        first: row.boxStart
        last: row.boxEnd
        color: row.fromUser ? TranscriptColors.tint(palette.highlight, 0.18)
                            : TranscriptColors.secondaryFill(palette.windowText, 0.12)
    }

    Item {
        id: holder
        x: row.boxX + 10
        y: row.topGap
        width: row.contentWidth
        height: childrenRect.height
    }
}
