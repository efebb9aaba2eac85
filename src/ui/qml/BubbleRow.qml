import QtQuick
import Orvane.Ui

// What every transcript row of a message shares: the box of its bubble within the reading
// column, a centred column that widens with the window up to a comfortable line length. The
// user's messages sit at the column's right in a bubble as wide as their widest line, up to 80 %
// of the column (every row of the message measures the same text, so they agree); all others
// take the column's full width. The rows report the pointer to MessageHover, which tells the
// message's action row when to show. All rows of a message carry the message's id in their name.
Item {
    id: row

    required property string messageId
    required property string role
    required property string kind
    required property string content

    readonly property bool fromUser: role === "user"
    readonly property real columnWidth: Math.max(0, Math.min(DesignTokens.readingColumnWidth,
                                                             width - 2 * DesignTokens.spacingL))
    readonly property real columnX: Math.round((width - columnWidth) / 2)
    // The widest a user's bubble grows, and the text's inset inside it.
    readonly property real maxBoxWidth: fromUser ? Math.round(columnWidth * 0.8) : columnWidth
    readonly property real inset: fromUser ? DesignTokens.spacingM : 0
    readonly property real boxWidth: fromUser
        ? Math.min(maxBoxWidth, Math.max(2 * DesignTokens.radiusL,
                                         BubbleSizer.contentWidth(content, maxBoxWidth - 2 * inset)
                                         + 2 * inset))
        : columnWidth
    readonly property real boxX: fromUser ? columnX + columnWidth - boxWidth : columnX
    // Where something as wide as the widest bubble starts (an editor, a user's attachments).
    readonly property real maxBoxX: fromUser ? columnX + columnWidth - maxBoxWidth : columnX
    readonly property bool hovered: MessageHover.messageId === messageId && MessageHover.window === Window.window
    readonly property color secondary: DesignTokens.secondaryText

    objectName: "bubble-" + messageId

    HoverHandler {
        onHoveredChanged: MessageHover.setHovered(row, row.messageId, hovered)
    }
}
