import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A quote, set in a little from the text around it: an accent bar as tall as the text, and the
// text in the secondary colour.
Item {
    id: quote

    required property string richText

    implicitHeight: quoteText.implicitHeight

    Rectangle {
        x: DesignTokens.spacingXs
        width: DesignTokens.barWidth
        height: quoteText.height
        radius: width / 2
        color: DesignTokens.accent
    }
    InlineText {
        id: quoteText
        x: DesignTokens.spacingXs + DesignTokens.barWidth + DesignTokens.spacingM
        width: quote.width - x
        richText: quote.richText
        color: DesignTokens.secondaryText
    }
}
