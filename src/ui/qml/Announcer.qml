import QtQuick
import Orvane.Ui

// What a screen reader is to say now, read out without moving the focus: announce() replaces the
// text and alerts assistive technology. Nothing shows on screen.
Item {
    id: announcer
    objectName: "announcer"

    property string text

    function announce(message) {
        text = message
        AccessibleAlert.post(announcer)
    }

    width: 1
    height: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
