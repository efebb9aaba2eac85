#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The fonts of the transcript, derived from the application font so they follow the desktop's
// size: the small caption of headers and labels, the callout of the error row, the fixed-width
// code font at the design's code size, and Markdown headings on the design's type scale.
class TranscriptFonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont callout READ callout CONSTANT)
    Q_PROPERTY(QFont code READ code CONSTANT)

public:
    using QObject::QObject;

    static QFont caption();
    static QFont callout();
    static QFont code();
    // Semibold at the design's heading sizes for levels 1 to 3; level 4 and beyond at the body size.
    Q_INVOKABLE static QFont heading(int level);
};
