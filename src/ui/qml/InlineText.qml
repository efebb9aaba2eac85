import QtQuick
import QtQuick.Controls
import Orvane.Ui

// One block's text (or a piece of it) with its inline Markdown already rendered to rich text
// (escaped, whitespace kept). The reader selects it with the mouse and copies with Ctrl+C; a click
// on a link opens it when it is a web or mail link.
TextEdit {
    id: label

    // The block's rich text; RichTextStyle gives links and inline code their look.
    required property string richText

    text: RichTextStyle.sheet(DesignTokens.link, font) + "<div>"
          + CodeChipPadding.padded(label.richText, font) + "</div>"
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    persistentSelection: false
    activeFocusOnTab: false
    color: DesignTokens.text
    selectionColor: DesignTokens.selection
    selectedTextColor: DesignTokens.selectionText
    onLinkActivated: link => LinkOpener.open(link)

    // A copy takes the selected characters without the inline code's padding.
    Keys.onPressed: event => {
        if (event.matches(StandardKey.Copy) && label.selectionStart !== label.selectionEnd) {
            CodeChipPadding.copy(label.textDocument, label.selectionStart, label.selectionEnd)
            event.accepted = true
        }
    }

    // What the window's find bar looks for is marked, without changing the text.
    FindHighlighter {
        document: label.textDocument
        // The revision is read first so that the binding follows every change.
        needles: FindHighlights.revision >= 0 ? FindHighlights.needlesFor(label.Window.window) : []
    }

    // Inline code sits on rounded chips behind the text.
    CodeChipShapes {
        id: chips
        document: label.textDocument
    }
    Repeater {
        model: chips.rects

        Rectangle {
            required property rect modelData
            objectName: "codeChip"
            z: -1
            x: label.leftPadding + modelData.x // qmllint disable unqualified
            y: label.topPadding + modelData.y // qmllint disable unqualified
            width: modelData.width
            height: modelData.height
            radius: DesignTokens.radiusS
            color: DesignTokens.codeBackground
        }
    }

    HoverHandler {
        cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
