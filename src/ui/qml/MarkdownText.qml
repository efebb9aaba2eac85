import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Orvane.Ui

// A message's Markdown text, block by block, top to bottom, 3 points apart. Blocks keep their
// position as the text grows, so while a reply streams only the last block (or a new one) is
// drawn again and a code block keeps its copy feedback. Sizes and colours are resolved here and in
// the block views, not in the model.
Column {
    id: root

    property string text

    spacing: 3

    Repeater {
        model: KindChangeProxy {
            sourceModel: MarkdownBlockModel {
                text: root.text
            }
        }

        // Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
        delegate: DelegateChooser {
            role: "kind"

            DelegateChoice {
                roleValue: "heading"
                InlineText {
                    objectName: "headingBlock"
                    required property int level
                    width: root.width // qmllint disable unqualified
                    topPadding: 2
                    font.pixelSize: TranscriptFonts.headingPixelSize(level)
                    font.bold: true
                }
            }
            DelegateChoice {
                roleValue: "paragraph"
                InlineText {
                    objectName: "paragraphBlock"
                    width: root.width // qmllint disable unqualified
                }
            }
            DelegateChoice {
                roleValue: "bullet"
                ListItemBlock {
                    objectName: "listItemBlock"
                    width: root.width // qmllint disable unqualified
                    marker: "•"
                }
            }
            DelegateChoice {
                roleValue: "ordered"
                ListItemBlock {
                    objectName: "listItemBlock"
                    required property string numberLabel
                    width: root.width // qmllint disable unqualified
                    marker: numberLabel
                }
            }
            DelegateChoice {
                roleValue: "quote"
                QuoteBlock {
                    objectName: "quoteBlock"
                    width: root.width // qmllint disable unqualified
                }
            }
            DelegateChoice {
                roleValue: "code"
                CodeBlockView {
                    objectName: "codeBlock"
                    width: root.width // qmllint disable unqualified
                }
            }
            DelegateChoice {
                roleValue: "table"
                TableBlockView {
                    objectName: "tableBlock"
                    maximumWidth: root.width // qmllint disable unqualified
                }
            }
        }
    }
}
