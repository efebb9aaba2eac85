import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A pipe table as a grid in a rounded border: bold headers on their own band, then the rows with
// a divider between each, each row with exactly as many cells as there are headers (short rows
// end with empty cells, extra cells are not shown). Every cell has its own padding, and cells fill
// their column and row so the dividers run across the whole table. Cells wrap when the table is
// wider than the bubble, the widest columns first; there is no sideways scrolling. Cells are kept by position while the
// table grows, so only new or changed cells are laid out.
Rectangle {
    id: block

    // Rich text: one entry per header, and the body cells row by row, columnCount per row.
    required property var headers
    required property var cells
    required property int columnCount

    readonly property int columns: Math.max(1, columnCount)
    // A cell gives way only past its equal share of the width, so narrow columns keep their
    // words whole and the squeezed table still fits.
    readonly property real cellShare: (maximumWidth - 2 * border.width) / columns
    property real maximumWidth: 1e6

    // As wide as its cells unwrapped, up to the width it may take; squeezed, the layout narrows
    // the wide columns more than the narrow ones, and their cells wrap.
    implicitWidth: Math.min(grid.implicitWidth, maximumWidth - 2 * border.width) + 2 * border.width
    implicitHeight: grid.implicitHeight + 2 * border.width
    radius: DesignTokens.radiusM
    color: DesignTokens.raisedSurface
    border.width: DesignTokens.hairline
    border.color: DesignTokens.border

    // The headers' band, rounded at the top with the table.
    BoxPiece {
        x: block.border.width
        y: block.border.width
        width: block.width - 2 * block.border.width
        height: divider.y
        radius: DesignTokens.radiusM - block.border.width
        first: true
        last: false
        color: DesignTokens.codeBackground
    }

    // Qt 6.4's qmllint does not follow ids into the cell delegates; they resolve at run time.
    GridLayout {
        id: grid

        x: block.border.width
        y: block.border.width
        width: block.width - 2 * block.border.width
        columns: block.columns
        columnSpacing: 0
        rowSpacing: 0

        Repeater {
            model: TableCellModel {
                cells: block.headers
            }

            InlineText {
                objectName: "tableHeaderCell"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: Math.min(implicitWidth, block.cellShare) // qmllint disable unqualified
                leftPadding: DesignTokens.spacingM
                rightPadding: DesignTokens.spacingM
                topPadding: DesignTokens.spacingS
                bottomPadding: DesignTokens.spacingS
                font.bold: true
            }
        }

        Rectangle {
            id: divider
            Layout.columnSpan: block.columns
            Layout.fillWidth: true
            implicitHeight: DesignTokens.hairline
            color: DesignTokens.border
        }

        Repeater {
            model: TableCellModel {
                cells: block.cells
            }

            InlineText {
                id: cell
                objectName: "tableCell"
                required property int index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: Math.min(implicitWidth, block.cellShare) // qmllint disable unqualified
                leftPadding: DesignTokens.spacingM
                rightPadding: DesignTokens.spacingM
                topPadding: DesignTokens.spacingS
                bottomPadding: DesignTokens.spacingS

                // Each row below the first draws the divider above it, across its cells.
                Rectangle {
                    visible: cell.index >= block.columns // qmllint disable unqualified
                    width: cell.width
                    height: DesignTokens.hairline
                    color: DesignTokens.border
                }
            }
        }
    }
}
