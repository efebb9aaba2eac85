#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The transcript's colours, derived from the palette in use so they follow light and dark:
// the secondary text colour (the text colour, dimmed), translucent tints for fills and
// borders, the error colour, and whether a background is dark.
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
    // A red that reads on that background.
    Q_INVOKABLE static QColor error(const QColor &background);
    // A blue for links that reads on that background (pure blue does not on dark grey).
    Q_INVOKABLE static QColor link(const QColor &background);
    // A tooltip's background and text that belong to the window's own light or dark.
    Q_INVOKABLE static QColor toolTipBase(const QColor &window);
    Q_INVOKABLE static QColor toolTipText(const QColor &window);
};
