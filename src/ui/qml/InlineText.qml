import QtQuick
import QtQuick.Controls
import Orvane.Ui

// One block's text with its inline Markdown already rendered to rich text (escaped, whitespace
// kept). Not selectable; a click on a link opens it when it is a web or mail link.
Label {
    id: label

    // The block's rich text; RichTextStyle gives links and inline code their look.
    required property string richText

    text: RichTextStyle.sheet(palette.link, font) + label.richText
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    onLinkActivated: link => LinkOpener.open(link)

    HoverHandler {
        cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
