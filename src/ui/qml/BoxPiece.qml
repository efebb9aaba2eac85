import QtQuick

// One row's share of a rounded box drawn across several rows: the top corners are rounded only
// when it is the box's first row, the bottom ones only when it is the last.
Item {
    id: piece

    property bool first: true
    property bool last: true
    property real radius
    property color color

    // The rounded corners of an open end lie outside the row and are clipped away.
    clip: first !== last

    Rectangle {
        y: piece.first || !piece.last ? 0 : -piece.radius
        width: piece.width
        height: piece.height + (piece.first === piece.last ? 0 : piece.radius)
        radius: piece.first || piece.last ? piece.radius : 0
        color: piece.color
    }
}
