#pragma once

#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

// The program's palette, for its windows and for every popup, menu and tooltip in them (Qt
// Quick's popups take the application's palette, not their window's): the desktop's own, or a
// light or dark one of the program's when the settings choose it (Appearance). Links and
// tooltips always get colours that read on the palette's own backgrounds: the style's pure blue
// and light yellow do not on dark grey.
class ApplicationPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An Appearance scheme: 0 the desktop's, 1 light, 2 dark.
    Q_INVOKABLE static void apply(int scheme);

    static QPalette light();
    static QPalette dark();
    // `palette` with links and tooltips that belong to it.
    static QPalette withLinksAndToolTips(QPalette palette);
};
