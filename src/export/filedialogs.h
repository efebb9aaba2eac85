#pragma once

#include <QString>
#include <functional>
#include <optional>

// The desktop's file choosers, behind an interface so that export and backup run without a window.
// The window program implements it over Qt Quick file dialogs; tests answer with a chosen path.
// An implementation brings the application to the front, shows the dialog modally and calls `done`
// exactly once: with the chosen local file path, or with none when the user cancelled.
class FileDialogs
{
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

    virtual ~FileDialogs() = default;

    // Creating folders is allowed; asking before replacing an existing file is the dialog's job.
    virtual void chooseSaveFile(const Request &request, Done done) = 0;
    // One existing file; folders cannot be chosen.
    virtual void chooseOpenFile(const Request &request, Done done) = 0;
};
