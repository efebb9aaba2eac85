import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane.Ui

// The provider's extra headers, one row per header: name, value, a remove button, and what
// is wrong with the row under it.
ColumnLayout {
    id: table
    objectName: "headerRows"

    required property EditableRowsModel rows

    spacing: DesignTokens.spacingS

    Repeater {
        model: table.rows

        delegate: ColumnLayout {
            id: headerRow
            required property int index
            required property string name
            required property string value
            required property string problem

            Layout.fillWidth: true
            spacing: DesignTokens.spacingXs

            FontMetrics {
                id: headerMetrics
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: DesignTokens.spacingS
                FormField {
                    objectName: "headerName" + headerRow.index
                    Layout.preferredWidth: headerMetrics.averageCharacterWidth * 16
                    Layout.minimumWidth: Layout.preferredWidth
                    placeholderText: qsTr("Name")
                    text: headerRow.name
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: table.rows.setCell(headerRow.index, "name", text) // qmllint disable unqualified
                    Accessible.name: qsTr("Header name")
                }
                FormField {
                    objectName: "headerValue" + headerRow.index
                    Layout.fillWidth: true
                    placeholderText: qsTr("Value")
                    text: headerRow.value
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: table.rows.setCell(headerRow.index, "value", text) // qmllint disable unqualified
                    Accessible.name: qsTr("Header value")
                }
                IconButton {
                    objectName: "removeHeader" + headerRow.index
                    iconFile: "minus.svg"
                    toolTipText: qsTr("Remove header")
                    onClicked: table.rows.removeRow(headerRow.index) // qmllint disable unqualified
                }
            }
            PlainLabel {
                id: headerProblem
                Layout.fillWidth: true
                visible: headerRow.problem.length > 0
                text: headerRow.problem
                font.pointSize: DesignTokens.smallSize
                color: DesignTokens.error
                wrapMode: Text.Wrap
            }
        }
    }

    QuietButton {
        objectName: "addHeaderButton"
        text: qsTr("Add header")
        onClicked: table.rows.appendRow()
    }
}
