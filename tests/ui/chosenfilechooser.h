#pragma once

#include "filechooser.h"

#include <QList>

// Answers every file dialog at once with the path the test set (none: the user cancels) and
// keeps the requests, so window tests choose files without a dialog.
class ChosenFileChooser : public FileChooser
{
    Q_OBJECT

public:
    using FileChooser::FileChooser;

    std::optional<QString> answer;
    QList<Request> saveRequests;
    QList<Request> openRequests;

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
