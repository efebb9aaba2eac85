import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// What the user pays per model: the model, dollars per million input and output tokens, a
// remove button, and what is wrong with the row under it.
ColumnLayout {
    id: table
    objectName: "priceRows"

    required property EditableRowsModel rows

    spacing: DesignTokens.spacingS

    Repeater {
        model: table.rows

        delegate: ColumnLayout {
            id: priceRow
            required property int index
            required property string modelName
            required property string input
            required property string output
            required property string problem

            Layout.fillWidth: true
            spacing: DesignTokens.spacingXs

            FontMetrics {
                id: priceMetrics
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: DesignTokens.spacingS
                FormField {
                    objectName: "priceModel" + priceRow.index
                    Layout.fillWidth: true
                    placeholderText: qsTr("Model")
                    text: priceRow.modelName
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: table.rows.setCell(priceRow.index, "modelName", text) // qmllint disable unqualified
                    Accessible.name: qsTr("Priced model")
                }
                FormField {
                    objectName: "priceInput" + priceRow.index
                    Layout.preferredWidth: priceMetrics.averageCharacterWidth * 9
                    Layout.minimumWidth: Layout.preferredWidth
                    placeholderText: qsTr("Input $")
                    text: priceRow.input
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: table.rows.setCell(priceRow.index, "input", text) // qmllint disable unqualified
                    Accessible.name: qsTr("Dollars per million input tokens")
                }
                FormField {
                    objectName: "priceOutput" + priceRow.index
                    Layout.preferredWidth: priceMetrics.averageCharacterWidth * 9
                    Layout.minimumWidth: Layout.preferredWidth
                    placeholderText: qsTr("Output $")
                    text: priceRow.output
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: table.rows.setCell(priceRow.index, "output", text) // qmllint disable unqualified
                    Accessible.name: qsTr("Dollars per million output tokens")
                }
                IconButton {
                    objectName: "removePrice" + priceRow.index
                    iconFile: "minus.svg"
                    toolTipText: qsTr("Remove price")
                    onClicked: table.rows.removeRow(priceRow.index) // qmllint disable unqualified
                }
            }
            PlainLabel {
                id: priceProblem
                Layout.fillWidth: true
                visible: priceRow.problem.length > 0
                text: priceRow.problem
                font.pointSize: DesignTokens.smallSize
                color: DesignTokens.error
                wrapMode: Text.Wrap
            }
        }
    }

    QuietButton {
        objectName: "addPriceButton"
        text: qsTr("Add price")
        onClicked: table.rows.appendRow()
    }
}
