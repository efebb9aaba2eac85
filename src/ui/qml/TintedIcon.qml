import QtQuick

// A small mark from the module's SVGs, drawn dark on a light background and light on a dark one
// (each icon has a "-light" twin).
Image {
    id: mark

    required property string file
    // The colour the mark stands on.
    property color background: palette.window
    property int size: 12

    source: Qt.resolvedUrl("icons/" + (background.hslLightness < 0.5 ? file + "-light" : file) + ".svg")
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
}
