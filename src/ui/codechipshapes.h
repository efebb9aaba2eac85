#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Where the inline code chips of a text edit's document lie, so the view can draw them as
// rounded boxes behind the text (Qt's rich text can only fill a span's box with square corners).
// One rectangle per chip and line, in the document's coordinates, from each chip's leading
// padding to its trailing one (see CodeChipPadding) and as tall as the line. It follows the
// document's layout: new text, a new width and a new font all move the rectangles.
class CodeChipShapes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // Each a rect.
    Q_PROPERTY(QVariantList rects READ rects NOTIFY rectsChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QVariantList rects() const;

    // The chips of a laid-out document.
    static QList<QRectF> chipRects(QTextDocument *document);

signals:
    void documentChanged();
    void rectsChanged();

private:
    void schedule();
    void update();

    QPointer<QQuickTextDocument> m_document;
    QList<QRectF> m_rects;
    bool m_scheduled = false;
};
