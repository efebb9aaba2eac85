#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The style sheet put in front of a block's rich text: links in the link colour (a Text's
// linkColor does not reach rich text) and inline code in a monospaced font (the body family's own
// when it has one) at a size that rises no higher above the baseline than the body's, so code in
// a list item does not push the line's baseline below its marker's. The chip behind inline code
// is drawn by the view (CodeChipShapes).
class RichTextStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "<style>…</style>" for text in `body` with links in `link`; text wrapped in a <div> gets the
    // body's line height (a style sheet cannot reach the root).
    Q_INVOKABLE static QString sheet(const QColor &link, const QFont &body);
    // The largest pixel size up to the design's code size at which `code`'s ascent is at most
    // `body`'s, and no smaller than 85 % of the body's.
    static int inlineCodePixelSize(const QFont &code, const QFont &body);
    // The monospaced font of inline code in `body` (its size still to be set).
    static QFont inlineCodeFont(const QFont &body);
};
