#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The desktop's file choosers, behind an interface so that export and backup run without a window.
// One is made per process and handed to every window (QML holds it as a FileChooser); the window
// program's is QuickFileChooser, the terminal's answers with the path on its command line, tests
// answer with a path they chose. An implementation brings the application to the front, shows the
// dialog modally and calls `done` exactly once: with the chosen local file path, or with none when
// the user cancelled.
class FileChooser : public QObject
{
    Q_OBJECT

public:
    // One allowed kind of file: the filter's label and the file name suffix without the dot.
    struct FileType
    {
        QString label;
        QString suffix;
    };

    struct Request
    {
        QString title;
        QString message; // shown where the dialog has room for a message; may be empty
        QString proposedName; // save dialogs only
        FileType type;
    };

    using Done = std::function<void(const std::optional<QString> &path)>;

    using QObject::QObject;

    // Creating folders is allowed; asking before replacing an existing file is the dialog's job.
    virtual void chooseSaveFile(const Request &request, Done done) = 0;
    // One existing file; folders cannot be chosen.
    virtual void chooseOpenFile(const Request &request, Done done) = 0;
};
