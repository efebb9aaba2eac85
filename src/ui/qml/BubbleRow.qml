import QtQuick
import Orvane.Ui

// What every transcript row of a message shares: the box of its bubble, at the right for the
// user's messages and at the left for all others, 12 points in from the edge and never closer
// than 40 points to the other one. All rows of a message carry the message's id in their name.
Item {
    id: row

    required property string messageId
    required property string role
    required property string kind

    readonly property bool fromUser: role === "user"
    readonly property real boxWidth: Math.max(0, width - 24 - 40)
    readonly property real boxX: fromUser ? width - 12 - boxWidth : 12
    readonly property color secondary: TranscriptColors.secondary(palette.windowText)

    objectName: "bubble-" + messageId
}
