import QtQuick
import QtQuick.Controls
import Orvane.Ui

// One block's text with its inline Markdown already rendered to rich text (escaped, whitespace
// kept). Not selectable; a click on a link opens it when it is a web or mail link.
Label {
    id: label

    // The block's rich text; links take the palette's link colour (linkColor does not reach
    // rich text).
    required property string richText

    text: "<style>a { color: " + palette.link + "; }</style>" + richText
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    onLinkActivated: link => LinkOpener.open(link)

    HoverHandler {
        cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
