#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The fonts of the transcript, derived from the application font so they follow the desktop's
// size: the small caption of headers and labels, the callout of the error row and the fixed-width
// code font; and the fixed pixel sizes of Markdown headings.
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
    // 22, 19 and 17 pixels for levels 1 to 3, 15 for level 4 and beyond.
    Q_INVOKABLE static int headingPixelSize(int level);
};
