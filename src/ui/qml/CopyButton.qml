import QtQuick
import Orvane.Ui

// The small copy button of a message or a code block: a copy symbol, a check mark while the
// copy is fresh. Its tooltip text is also its accessible name.
ActionButton {
    property bool copied: false

    iconFile: copied ? "checkmark.svg" : "copy.svg"
}
