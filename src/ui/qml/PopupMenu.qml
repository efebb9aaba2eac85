import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A menu on a rounded raised surface with a hairline border, its entries inset from the edge.
Menu {
    padding: DesignTokens.spacingXs
    background: PanelBackground {
        implicitWidth: DesignTokens.menuMinimumWidth
        radius: DesignTokens.radiusM
    }
}
