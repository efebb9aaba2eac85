import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Orvane.Ui

// A reply's reasoning above its answer, fed by properties alone so it can sit in any row. Open
// while the model thinks ("Thinking… 3 s"), closed once the answer starts ("Thought for 3 s");
// a click on its line opens or closes it. Its text is the reasoning as rendered Markdown in the
// secondary colour, with a copy button of its own: the answer's copy never takes it.
Column {
    id: section
    objectName: "thinkingSection"

    // The reasoning as Markdown (what its copy button copies) and as rendered rich text.
    required property string reasoning
    required property string reasoningRichText
    required property bool thinking
    required property string label

    // The user opened it; while the model thinks it is open anyway.
    property bool expanded: false
    readonly property bool open: thinking || expanded
    readonly property color secondary: DesignTokens.secondaryText

    spacing: 4

    Row {
        spacing: 6

        ToolButton {
            id: toggle
            objectName: "thinkingToggle"
            flat: true
            padding: 2
            focusPolicy: Qt.StrongFocus
            Accessible.name: section.label
            Accessible.role: Accessible.Button
            onClicked: section.expanded = !section.open

            contentItem: Row {
                spacing: 4
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Qt.resolvedUrl("icons/chevron-down.svg")
                    sourceSize.width: 8
                    sourceSize.height: 8
                    rotation: section.open ? 0 : -90
                    color: section.secondary
                }
                Label {
                    objectName: "thinkingLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.label
                    textFormat: Text.PlainText
                    font: TranscriptFonts.caption
                    color: section.secondary
                }
            }
        }
        CopyButton {
            objectName: "thinkingCopyButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: section.reasoning.length > 0
            copied: copier.copied
            toolTipText: qsTr("Copy reasoning")
            onClicked: copier.copy(section.reasoning)

            CopyFeedback {
                id: copier
            }
        }
    }

    Row {
        visible: section.open && section.reasoning.length > 0
        width: section.width
        spacing: 8

        Rectangle {
            width: 2
            height: reasoningText.height
            color: TranscriptColors.secondaryFill(palette.windowText, 0.35)
        }
        InlineText {
            id: reasoningText
            objectName: "reasoningText"
            width: parent.width - 10
            richText: section.reasoningRichText
            color: section.secondary
            font: TranscriptFonts.caption
        }
    }
}
