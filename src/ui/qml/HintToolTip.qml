import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A tooltip of the item it is declared in, on the scheme's raised surface: the style gives
// tooltips light yellow colours of their own whatever the palette around them.
ToolTip {
    id: tip
    objectName: "hintToolTip"

    delay: 600
    padding: DesignTokens.spacingS
    topPadding: DesignTokens.spacingXs
    bottomPadding: DesignTokens.spacingXs
    palette.toolTipBase: DesignTokens.raisedSurface
    palette.toolTipText: DesignTokens.text

    // Tooltips can name a file or a provider: shown as written, never read as markup.
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }

    background: Rectangle {
        color: tip.palette.toolTipBase
        radius: DesignTokens.radiusS
        border.width: DesignTokens.hairline
        border.color: DesignTokens.border
    }
}
