import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Orvane.Ui

// A reply's reasoning above its answer, fed by properties alone so it can sit in any row. Open
// while the model thinks ("Thinking… 3 s"), closed once the answer starts ("Thought for 3 s");
// a click on its line opens or closes it. Its text is the reasoning as rendered Markdown in the
// secondary colour on a quiet raised panel with an accent bar, so it reads apart from the answer,
// with a copy button of its own: the answer's copy never takes it.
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

    spacing: DesignTokens.spacingXs

    Row {
        spacing: DesignTokens.spacingXs

        ToolButton {
            id: toggle
            objectName: "thinkingToggle"
            flat: true
            padding: DesignTokens.spacingXs / 2
            focusPolicy: Qt.StrongFocus
            Accessible.name: section.label
            Accessible.role: Accessible.Button
            onClicked: section.expanded = !section.open

            contentItem: Row {
                spacing: DesignTokens.spacingXs
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Qt.resolvedUrl("icons/chevron-down.svg")
                    sourceSize.width: DesignTokens.spacingS
                    sourceSize.height: DesignTokens.spacingS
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

    Rectangle {
        visible: section.open && section.reasoning.length > 0
        width: section.width
        height: reasoningText.height
        radius: DesignTokens.radiusM
        color: DesignTokens.raisedSurface

        // The bar keeps to the panel's straight edge, clear of its rounded corners.
        Rectangle {
            x: DesignTokens.spacingS
            y: DesignTokens.spacingS
            width: DesignTokens.barWidth
            height: parent.height - 2 * DesignTokens.spacingS
            radius: width / 2
            color: DesignTokens.border
        }
        InlineText {
            id: reasoningText
            objectName: "reasoningText"
            x: DesignTokens.spacingS + DesignTokens.barWidth
            width: parent.width - x
            leftPadding: DesignTokens.spacingM
            rightPadding: DesignTokens.spacingM
            topPadding: DesignTokens.spacingS
            bottomPadding: DesignTokens.spacingS
            richText: section.reasoningRichText
            color: section.secondary
            font: TranscriptFonts.caption
        }
    }
}
