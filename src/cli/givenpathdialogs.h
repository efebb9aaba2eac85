#pragma once

#include "export/filedialogs.h"

// The file dialogs of a terminal: the path is already on the command line.
class GivenPathDialogs : public FileDialogs
{
public:
    explicit GivenPathDialogs(QString path) : m_path(std::move(path)) { }

    void chooseSaveFile(const Request &, Done done) override { done(m_path); }
    void chooseOpenFile(const Request &, Done done) override { done(m_path); }

private:
    QString m_path;
};
