import QtQuick
import Orvane.Ui

// What every transcript row of a message shares: the box of its bubble within the reading
// column, a centred column that widens with the window up to a comfortable line length. The
// user's messages sit at the column's right in a narrower bubble; all others take the column's
// full width. All rows of a message carry the message's id in their name.
Item {
    id: row

    required property string messageId
    required property string role
    required property string kind

    readonly property bool fromUser: role === "user"
    readonly property real columnWidth: Math.max(0, Math.min(DesignTokens.readingColumnWidth,
                                                             width - 2 * DesignTokens.spacingL))
    readonly property real columnX: Math.round((width - columnWidth) / 2)
    readonly property real boxWidth: fromUser ? Math.round(columnWidth * 0.8) : columnWidth
    readonly property real boxX: fromUser ? columnX + columnWidth - boxWidth : columnX
    readonly property color secondary: DesignTokens.secondaryText

    objectName: "bubble-" + messageId
}
