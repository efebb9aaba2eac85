import QtQuick

// Each marked line holds a colour the views must not write themselves; the others must pass.
Rectangle {
    color: "#c0392b" // expect-literal
    border.color: "#fff" // expect-literal
    property color veil: "#80000000" // expect-literal
    property color tint: Qt.rgba(1, 1, 1, 0.5) // expect-literal
    property color hue: Qt.hsla(0.5, 0.5, 0.5, 1) // expect-literal
    property color shade: Qt.hsva (0.5, 0.5, 0.5, 1) // expect-literal
    property color ink: "white" // expect-literal
    Text { color: enabled ? palette.text : "grey" } // expect-literal
    gradient: Gradient { GradientStop { color: "black" } } // expect-literal

    // Not colours, or colours that come from the tokens.
    property color fill: "transparent"
    property color token: DesignTokens.error
    property string anchor: "#section"
    property string hashTag: "#1a"
    property string word: "red"
    objectName: "white"
    property color quiet: Qt.darker(DesignTokens.accent, 1.15)
    property color kept: "#123456" // colour-lint: allow the system's own swatch, shown as it is
}
