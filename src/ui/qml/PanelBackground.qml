import QtQuick
import Orvane.Ui

// The background of what floats over a window (dialogs, popovers, menus, notes): a rounded raised
// surface with a hairline border.
Rectangle {
    radius: DesignTokens.radiusL
    color: DesignTokens.raisedSurface
    border.width: DesignTokens.hairline
    border.color: DesignTokens.border
}
