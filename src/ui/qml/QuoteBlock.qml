import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A quote: a thin accent bar as tall as the text, and the text in the secondary colour.
Row {
    id: quote

    required property string richText

    spacing: DesignTokens.spacingS + 2

    Rectangle {
        width: 3
        height: quoteText.height
        color: DesignTokens.accent
    }
    InlineText {
        id: quoteText
        width: quote.width - 3 - quote.spacing
        richText: quote.richText
        color: DesignTokens.secondaryText
    }
}
