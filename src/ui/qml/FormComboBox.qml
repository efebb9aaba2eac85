import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Orvane.Ui

// A choice of a form: rounded like the form's fields, a tinted chevron at its end, its list on a
// rounded raised surface.
ComboBox {
    id: box

    rightPadding: DesignTokens.spacingS + DesignTokens.iconSizeS + DesignTokens.spacingS

    indicator: IconImage {
        x: box.width - width - DesignTokens.spacingS
        y: (box.height - height) / 2
        source: Qt.resolvedUrl("icons/chevron-down.svg")
        sourceSize.width: DesignTokens.iconSizeS
        sourceSize.height: DesignTokens.iconSizeS
        color: DesignTokens.secondaryText
    }

    background: Rectangle {
        implicitWidth: DesignTokens.menuMinimumWidth
        implicitHeight: DesignTokens.controlHeight
        radius: DesignTokens.radiusS
        color: box.down ? DesignTokens.hoverFill : DesignTokens.surface
        opacity: box.enabled ? 1 : 0.45
        border.width: box.visualFocus ? 2 * DesignTokens.hairline : DesignTokens.hairline
        border.color: box.visualFocus ? DesignTokens.accent
                    : box.hovered ? DesignTokens.secondaryText : DesignTokens.border
    }

    popup.padding: DesignTokens.spacingXs
    popup.background: PanelBackground {
        radius: DesignTokens.radiusM
    }
}
