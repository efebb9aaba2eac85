import QtQuick
import Orvane.Ui

// A row inside a message's box: one piece of a block (or the placeholder). The user's messages
// get an accent-tinted rounded bubble sized to their text, drawn piece by piece so it reads as
// one box (only its first row rounds the top corners and only its last the bottom ones), with
// the content inset; replies sit on the window itself, aligned with their header. Blocks are
// about 0.75 em apart; the pieces of one block follow each other without a gap.
BubbleRow {
    id: row

    required property bool boxStart
    required property bool boxEnd
    required property bool blockStart
    required property bool blockEnd
    // The message is being edited: its editor stands in the header, and the box gives way.
    property bool editedAway: false

    // The row's content, laid out at the box's inset within contentWidth.
    default property alias pieceItems: holder.data
    readonly property real contentWidth: Math.max(0, boxWidth - 2 * inset)
    readonly property real topGap: boxStart ? (fromUser ? DesignTokens.spacingS + 2 : DesignTokens.spacingXs)
                                            : blockStart ? DesignTokens.blockSpacing : 0
    readonly property real bottomGap: boxEnd ? (fromUser ? DesignTokens.spacingS + 2 : DesignTokens.spacingXs) : 0

    // Whole pixels, so the pieces of a box meet without a seam wherever the list puts them.
    implicitHeight: editedAway ? 0 : Math.ceil(topGap + holder.childrenRect.height + bottomGap)
    visible: !editedAway

    BoxPiece {
        objectName: "bubbleBox"
        x: row.boxX
        width: row.boxWidth
        height: row.height
        visible: row.fromUser
        radius: DesignTokens.radiusL
        first: row.boxStart
        last: row.boxEnd
        color: DesignTokens.userBubble
    }

    Item {
        id: holder
        x: row.boxX + row.inset
        y: row.topGap
        width: row.contentWidth
        height: childrenRect.height
    }
}
