#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Colours derived from a palette colour: the text colour dimmed, translucent tints for fills,
// and whether a background is dark. The fixed colours of either scheme are DesignTokens'.
class TranscriptColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal secondaryOpacity = 0.6;

    using QObject::QObject;

    // For labels, captions, quotes and small symbols.
    Q_INVOKABLE static QColor secondary(const QColor &text);
    // The secondary colour at `opacity`, for fills behind bubbles and blocks.
    Q_INVOKABLE static QColor secondaryFill(const QColor &text, qreal opacity);
    // `colour` itself at `opacity` (the accent tint of the user's bubbles).
    Q_INVOKABLE static QColor tint(const QColor &colour, qreal opacity);
    Q_INVOKABLE static bool isDark(const QColor &background);
};
