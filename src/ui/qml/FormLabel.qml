import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A field's name in a form's label column, in the secondary text colour.
Label {
    textFormat: Text.PlainText
    color: DesignTokens.secondaryText
    elide: Text.ElideRight
}
