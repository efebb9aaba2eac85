import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A quote: a thin bar as tall as the text, and the text in the secondary colour.
Row {
    id: quote

    required property string richText

    spacing: 8

    Rectangle {
        width: 3
        height: quoteText.height
        color: TranscriptColors.secondaryFill(palette.windowText, 0.4)
    }
    InlineText {
        id: quoteText
        width: quote.width - 3 - quote.spacing
        richText: quote.richText
        color: TranscriptColors.secondary(palette.windowText)
    }
}
