#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The width a message's text takes when nothing wraps it: its widest line as the transcript's
// block views draw it (paragraphs and headings as rich text, list items beside their marker,
// quotes beside their bar); a code block or a table takes whatever width is offered. A bubble
// sized from this gives every row of its message the same box, whichever rows are built.
// Measured once per text and font and memoised (emptied whole past cacheLimit); main thread only.
class BubbleSizer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qsizetype cacheLimit = 200;

    using QObject::QObject;

    // The natural width of markdown's blocks in `font`, rounded up, at most maxWidth (never
    // below 0).
    static qreal contentWidth(const QString &markdown, const QFont &font, qreal maxWidth);
    // The same in the application's font, which the transcript's text uses.
    Q_INVOKABLE static qreal contentWidth(const QString &markdown, qreal maxWidth);
    // The same without a limit; infinite when a block takes all the width it is offered.
    static qreal naturalWidth(const QString &markdown, const QFont &font);
};
