import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A tooltip of the item it is declared in, in the program's light or dark: the style gives
// tooltips light yellow colours of their own whatever the palette around them.
ToolTip {
    id: tip
    objectName: "hintToolTip"

    readonly property SystemPalette programPalette: SystemPalette {}

    delay: 600
    palette.toolTipBase: TranscriptColors.toolTipBase(programPalette.window)
    palette.toolTipText: TranscriptColors.toolTipText(programPalette.window)

    // Tooltips can name a file or a provider: shown as written, never read as markup.
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
