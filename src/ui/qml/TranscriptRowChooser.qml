import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Orvane.Ui

// The delegate of each transcript row, picked by its kind: a message's header and footer, its
// placeholder while a reply waits, and one piece of a Markdown block. Block texts are laid out
// piece by piece (see TranscriptRowModel), so a long paragraph or code block is several rows.
// Qt 6.4's qmllint does not follow ids into a delegate; they resolve at run time.
DelegateChooser {
    id: chooser

    // Copy feedback per message, shared by its header and footer rows.
    required property CopyFeedbackPool copiers
    // For the message actions of headers and footers.
    required property ChatViewModel chat
    required property ProviderStore providers

    role: "kind"

    DelegateChoice {
        roleValue: "header"
        MessageHeaderRow {
            width: ListView.view.width
            chat: chooser.chat // qmllint disable unqualified
            providers: chooser.providers // qmllint disable unqualified
        }
    }
    DelegateChoice {
        roleValue: "footer"
        MessageFooterRow {
            width: ListView.view.width
            copier: chooser.copiers.feedbackFor(messageId) // qmllint disable unqualified
            chat: chooser.chat // qmllint disable unqualified
            providers: chooser.providers // qmllint disable unqualified
        }
    }
    DelegateChoice {
        roleValue: "placeholder"
        BubbleBoxRow {
            id: placeholderRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            width: ListView.view.width
            // Three dots that brighten in turn while the reply is on its way.
            Row {
                objectName: "placeholder"
                topPadding: DesignTokens.spacingS
                bottomPadding: DesignTokens.spacingS
                spacing: DesignTokens.spacingXs
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("…")

                Repeater {
                    model: 3
                    Rectangle {
                        id: dot
                        required property int index
                        width: DesignTokens.spacingS - 1
                        height: width
                        radius: width / 2
                        color: placeholderRow.secondary // qmllint disable unqualified
                        SequentialAnimation on opacity {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0.3; to: 0.3; duration: dot.index * DesignTokens.durationMedium }
                            NumberAnimation { to: 1; duration: DesignTokens.durationMedium * 2; easing.type: Easing.InOutSine }
                            NumberAnimation { to: 0.3; duration: DesignTokens.durationMedium * 2; easing.type: Easing.InOutSine }
                            NumberAnimation { to: 0.3; duration: (2 - dot.index) * DesignTokens.durationMedium }
                        }
                    }
                }
            }
        }
    }
    DelegateChoice {
        roleValue: "empty"
        BubbleBoxRow {
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            width: ListView.view.width
        }
    }
    DelegateChoice {
        roleValue: "heading"
        BubbleBoxRow {
            id: headingRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string richText
            required property int level
            width: ListView.view.width
            InlineText {
                objectName: "headingBlock"
                width: parent.width
                // A heading belongs to what follows it: more room above than below, except at the top.
                topPadding: headingRow.blockStart && !headingRow.boxStart ? DesignTokens.spacingM : 0 // qmllint disable unqualified
                richText: headingRow.richText // qmllint disable unqualified
                font: TranscriptFonts.heading(headingRow.level) // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "paragraph"
        BubbleBoxRow {
            id: paragraphRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string richText
            width: ListView.view.width
            InlineText {
                objectName: "paragraphBlock"
                width: parent.width
                richText: paragraphRow.richText // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "bullet"
        BubbleBoxRow {
            id: bulletRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string richText
            width: ListView.view.width
            ListItemBlock {
                objectName: "listItemBlock"
                width: parent.width
                marker: "•"
                markerShown: bulletRow.blockStart // qmllint disable unqualified
                richText: bulletRow.richText // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "ordered"
        BubbleBoxRow {
            id: orderedRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string richText
            required property string numberLabel
            width: ListView.view.width
            ListItemBlock {
                objectName: "listItemBlock"
                width: parent.width
                marker: orderedRow.numberLabel // qmllint disable unqualified
                markerShown: orderedRow.blockStart // qmllint disable unqualified
                richText: orderedRow.richText // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "quote"
        BubbleBoxRow {
            id: quoteRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string richText
            width: ListView.view.width
            QuoteBlock {
                objectName: "quoteBlock"
                width: parent.width
                richText: quoteRow.richText // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "code"
        BubbleBoxRow {
            id: codeRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property string code
            required property string languageLabel
            required property var highlighted
            width: ListView.view.width
            CodeBlockView {
                objectName: "codeBlock"
                width: parent.width
                code: codeRow.code // qmllint disable unqualified
                languageLabel: codeRow.languageLabel // qmllint disable unqualified
                highlighted: codeRow.highlighted // qmllint disable unqualified
                first: codeRow.blockStart // qmllint disable unqualified
                last: codeRow.blockEnd // qmllint disable unqualified
            }
        }
    }
    DelegateChoice {
        roleValue: "table"
        BubbleBoxRow {
            id: tableRow
            editedAway: chooser.chat.editingMessageId === messageId // qmllint disable unqualified
            required property var headers
            required property var cells
            required property int columnCount
            width: ListView.view.width
            TableBlockView {
                objectName: "tableBlock"
                maximumWidth: parent.width
                headers: tableRow.headers // qmllint disable unqualified
                cells: tableRow.cells // qmllint disable unqualified
                columnCount: tableRow.columnCount // qmllint disable unqualified
            }
        }
    }
}
