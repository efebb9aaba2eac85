import QtQuick
import QtQuick.Controls
import Orvane.Ui

// A fenced code block: its language (or "code") and a copy button above the highlighted code,
// which is selectable with the mouse and scrolls sideways instead of wrapping (Shift+wheel or a
// sideways swipe; a selection drag follows the cursor). Copying takes exactly the code; the
// confirmation lives in this block, which keeps its item while the reply around it grows. The
// code is coloured for the light or dark appearance of the palette in use. A long block is drawn
// in pieces, one per transcript row: the first has the header, and the pieces' backgrounds join.
Item {
    id: block

    required property string code
    required property string languageLabel
    // The code with colour roles (a HighlightedCode), coloured by CodeBlockText: this piece's.
    required property var highlighted
    // Whether this is the block's first and last piece.
    property bool first: true
    property bool last: true

    readonly property color secondary: DesignTokens.secondaryText
    // Room around the code, and between the code and the header.
    readonly property real padding: DesignTokens.spacingM

    implicitWidth: Math.max(header.implicitWidth, codeText.implicitWidth + 2 * padding)
    implicitHeight: header.height + scroller.height

    BoxPiece {
        anchors.fill: parent
        radius: DesignTokens.radiusM
        first: block.first
        last: block.last
        color: DesignTokens.codeBackground
    }
    // The header's bar, rounded at the top with the block.
    BoxPiece {
        width: parent.width
        height: header.height
        visible: block.first
        radius: DesignTokens.radiusM
        first: true
        last: false
        color: DesignTokens.codeHeader
    }

    CopyFeedback {
        id: copier
    }

    Item {
        id: header

        width: parent.width
        visible: block.first
        implicitWidth: block.first ? label.implicitWidth + copyButton.implicitWidth + 3 * block.padding : 0
        height: block.first ? Math.max(label.implicitHeight, copyButton.implicitHeight) + DesignTokens.spacingS : 0

        Label {
            id: label
            objectName: "codeLanguage"
            x: block.padding
            anchors.verticalCenter: parent.verticalCenter
            text: block.languageLabel
            textFormat: Text.PlainText
            font: TranscriptFonts.caption
            color: block.secondary
        }
        CopyButton {
            id: copyButton
            objectName: "codeCopyButton"
            anchors.right: parent.right
            anchors.rightMargin: block.padding - DesignTokens.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            copied: copier.copied
            toolTipText: qsTr("Copy code")
            onClicked: copier.copy(block.code)
        }
    }

    Flickable {
        id: scroller

        function scrollSideways(delta) {
            contentX = Math.max(0, Math.min(contentWidth - width, contentX + delta))
        }

        y: header.height
        width: parent.width
        height: codeText.implicitHeight + codeText.y + (block.last ? block.padding : 0)
        contentWidth: codeText.implicitWidth + 2 * block.padding
        contentHeight: height
        clip: true
        // A mouse drag selects text (the TextEdit keeps the grab), a touch drag scrolls.
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        // A wheel without a sideways axis scrolls sideways with Shift, as elsewhere on the desktop.
        WheelHandler {
            acceptedModifiers: Qt.ShiftModifier
            orientation: Qt.Vertical
            onWheel: event => scroller.scrollSideways(-event.angleDelta.y)
        }

        TextEdit {
            id: codeText
            objectName: "codeText"
            x: block.padding
            y: block.first ? block.padding : 0
            readOnly: true
            selectByMouse: true
            persistentSelection: false
            wrapMode: TextEdit.NoWrap
            textFormat: TextEdit.RichText
            text: CodeBlockText.richText(block.highlighted, DesignTokens.codeBackground)
            font: TranscriptFonts.code
            color: DesignTokens.text
            selectionColor: DesignTokens.selection
            selectedTextColor: DesignTokens.selectionText

            // What the window's find bar looks for is marked, as in the other texts.
            FindHighlighter {
                document: codeText.textDocument
                needles: FindHighlights.revision >= 0 ? FindHighlights.needlesFor(codeText.Window.window) : []
            }

            // A selection dragged past an edge brings the hidden part into view.
            onCursorRectangleChanged: {
                // Only for the user's own selection: the text set at creation moves the cursor too.
                if (!activeFocus)
                    return
                const left = cursorRectangle.x + x - block.padding
                const right = cursorRectangle.x + x + block.padding - scroller.width
                if (left < scroller.contentX)
                    scroller.scrollSideways(left - scroller.contentX)
                else if (right > scroller.contentX)
                    scroller.scrollSideways(right - scroller.contentX)
            }
        }
    }
}
