import QtQuick
import QtQuick.Controls.impl
import Orvane.Ui

// A small mark from the module's line icons, drawn in one colour (secondary text unless told)
// and rasterised at the screen's pixel ratio, so it stays sharp when scaled.
IconImage {
    id: mark

    required property string file
    property int size: DesignTokens.iconSizeS

    source: Qt.resolvedUrl("icons/" + file + ".svg")
    color: DesignTokens.secondaryText
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
}
