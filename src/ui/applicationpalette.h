#pragma once

#include "designtokens.h"

#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

// The program's palette, for its windows and for every popup, menu and tooltip in them (Qt
// Quick's popups take the application's palette, not their window's), made from the design
// tokens: their light or dark scheme as the settings choose it (Appearance), or, following the
// system, the one that matches the desktop's own palette. Links, tooltips, menus and disabled
// controls then belong to the scheme too: the style's pure blue and light yellow do not read on
// dark grey.
class ApplicationPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An Appearance scheme: 0 the desktop's, 1 light, 2 dark.
    Q_INVOKABLE static void apply(int scheme);

    // Every role of the active, inactive and disabled groups, from one scheme's tokens.
    static QPalette of(const DesignScheme &scheme);
    static QPalette light();
    static QPalette dark();
    // The scheme that matches a desktop palette: dark when its window is.
    static QPalette following(const QPalette &desktop);
};
