import QtQuick
import QtQuick.Controls
import Orvane.Ui

// The heading of one section of a form, on the type scale, with room above it.
Label {
    textFormat: Text.PlainText
    font.pointSize: DesignTokens.heading3Size
    font.weight: Font.DemiBold
    color: DesignTokens.text
    topPadding: DesignTokens.spacingS
    bottomPadding: 0
    elide: Text.ElideRight
}
