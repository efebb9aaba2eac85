import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A dialog's title on the type scale, above the dialog's content.
Label {
    property Dialog dialog

    text: dialog ? dialog.title : ""
    textFormat: Text.PlainText
    font.pointSize: DesignTokens.heading3Size
    font.weight: Font.DemiBold
    color: DesignTokens.text
    elide: Text.ElideRight
    padding: DesignTokens.spacingL
    bottomPadding: 0
}
