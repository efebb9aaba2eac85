import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// A pipe table as a grid: bold headers on their own band, a divider, then the rows, each with exactly as many
// cells as there are headers (short rows end with empty cells, extra cells are not shown).
// Cells wrap when the table is wider than the bubble; there is no sideways scrolling. Cells are
// kept by position while the table grows, so only new or changed cells are laid out.
Rectangle {
    id: block

    // Rich text: one entry per header, and the body cells row by row, columnCount per row.
    required property var headers
    required property var cells
    required property int columnCount

    // Widest a cell may be before it wraps: an equal share of the width the table may take.
    readonly property real cellLimit: Math.max(24, (maximumWidth - 16 - 14 * (Math.max(1, columnCount) - 1))
                                                  / Math.max(1, columnCount))
    property real maximumWidth: 1e6

    implicitWidth: grid.implicitWidth + 16
    implicitHeight: grid.implicitHeight + 16
    radius: DesignTokens.radiusM
    color: DesignTokens.raisedSurface
    border.width: 1
    border.color: DesignTokens.border

    // The headers' band, rounded at the top with the table.
    BoxPiece {
        x: 1
        y: 1
        width: block.width - 2
        height: grid.y + divider.y - 1
        radius: DesignTokens.radiusM - 1
        first: true
        last: false
        color: DesignTokens.codeBackground
    }

    // Qt 6.4's qmllint does not follow ids into the cell delegates; they resolve at run time.
    GridLayout {
        id: grid

        x: 8
        y: 8
        columns: Math.max(1, block.columnCount)
        columnSpacing: 14
        rowSpacing: 6

        Repeater {
            model: TableCellModel {
                cells: block.headers
            }

            InlineText {
                objectName: "tableHeaderCell"
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                Layout.maximumWidth: block.cellLimit // qmllint disable unqualified
                font.bold: true
            }
        }

        Rectangle {
            id: divider
            Layout.columnSpan: Math.max(1, block.columnCount)
            Layout.fillWidth: true
            implicitHeight: 1
            color: DesignTokens.border
        }

        Repeater {
            model: TableCellModel {
                cells: block.cells
            }

            InlineText {
                objectName: "tableCell"
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                Layout.maximumWidth: block.cellLimit // qmllint disable unqualified
            }
        }
    }
}
