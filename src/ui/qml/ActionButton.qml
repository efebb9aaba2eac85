import QtQuick
import Orvane.Ui

// The compact icon button of a message's or a block's actions: a small line icon in a tight
// rounded hover fill, so a row of them stays one caption line high.
IconButton {
    iconSize: DesignTokens.iconSizeS
    padding: DesignTokens.spacingXs
    implicitWidth: iconSize + leftPadding + rightPadding
    implicitHeight: iconSize + topPadding + bottomPadding
}
