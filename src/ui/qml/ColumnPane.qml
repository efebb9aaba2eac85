import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A pane on the transcript's surface whose content sits in the reading column (as BubbleRow
// places the messages): centred, at most the reading width, with the side margins when the pane
// is narrower. The header and the composer are ones, so their ends line up with the messages.
Pane {
    id: pane

    readonly property real columnWidth: Math.max(0, Math.min(DesignTokens.readingColumnWidth,
                                                             width - 2 * DesignTokens.spacingL))

    // Not from the paddings, which follow the width: the column's margins at their narrowest.
    implicitWidth: implicitContentWidth + 2 * DesignTokens.spacingL
    leftPadding: Math.round((width - columnWidth) / 2)
    rightPadding: width - columnWidth - leftPadding

    background: Rectangle {
        color: DesignTokens.surface
    }
}
