#pragma once

#include "export/filedialogs.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The file dialogs as an object that windows hold: one is made per process and handed to every
// window, so that the export and backup actions ask it for a place. The program's is
// QuickFileChooser; tests hand in one that answers with a path they chose.
class FileChooser : public QObject, public FileDialogs
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once per process and handed to the windows")

public:
    using QObject::QObject;
};
