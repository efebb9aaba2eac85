#pragma once

#include "export/filechooser.h"

#include <QList>

// Answers every file dialog at once with a path set beforehand (none: the user cancels) and keeps
// the requests it was given, so tests choose files without a dialog.
class FakeFileChooser : public FileChooser
{
    Q_OBJECT

public:
    using FileChooser::FileChooser;

    std::optional<QString> answer;
    QList<Request> saveRequests;
    QList<Request> openRequests;

    // No answer and no requests, as when made.
    void reset()
    {
        answer.reset();
        saveRequests.clear();
        openRequests.clear();
    }

    void chooseSaveFile(const Request &request, Done done) override
    {
        saveRequests.append(request);
        done(answer);
    }

    void chooseOpenFile(const Request &request, Done done) override
    {
        openRequests.append(request);
        done(answer);
    }
};
