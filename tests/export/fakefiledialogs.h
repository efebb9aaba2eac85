#pragma once

#include "export/filedialogs.h"

#include <QList>

// Answers every dialog at once with a path set beforehand (none: the user cancels) and keeps the
// requests it was given.
class FakeFileDialogs : public FileDialogs
{
public:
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
