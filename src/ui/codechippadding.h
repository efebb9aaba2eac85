#pragma once

#include <QClipboard>
#include <QFont>
#include <QObject>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QMimeData;
class QTextCharFormat;
class QTextDocument;

// Inline code is drawn as a chip (CodeChipShapes) that reaches a little past the code on both
// sides. Qt's rich text has no padding for a span, so each code span gets a narrow no-break space
// at either end, marked as padding; what is copied from the text leaves the marked characters
// out, so a copied selection holds exactly the characters of the source (a narrow space written
// inside the code itself is kept).
class CodeChipPadding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `richText` (the inline renderer's output) with the padding inside each code span, sized for
    // inline code in `body`.
    Q_INVOKABLE static QString padded(const QString &richText, const QFont &body);
    // Puts the text between the two positions of `document` on the clipboard, as a text edit's
    // copy does (plain text and HTML), without the padding.
    Q_INVOKABLE static void copy(QQuickTextDocument *document, int start, int end);
    // The mime data that copy puts on the clipboard; the caller owns it.
    static QMimeData *selection(QTextDocument *document, int start, int end);
    // Whether a character of that format is padding.
    static bool isPadding(const QTextCharFormat &format);
    // Takes the padding out of what a text edit put on the clipboard or the selection by itself
    // (the selection a mouse drag makes on X11, a copy that did not come through copy()): from
    // the first padded text on, until the program ends.
    static void mendClipboard(QClipboard::Mode mode);

private:
    static void watchClipboard();
    static QMimeData *withoutPadding(QTextDocument &copied);
};
