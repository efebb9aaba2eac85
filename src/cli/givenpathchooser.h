#pragma once

#include "export/filechooser.h"

// The file chooser of a terminal: the path is already on the command line.
class GivenPathChooser : public FileChooser
{
public:
    explicit GivenPathChooser(QString path)
        : m_path(std::move(path))
    { }

    void chooseSaveFile(const Request &, Done done) override { done(m_path); }
    void chooseOpenFile(const Request &, Done done) override { done(m_path); }

private:
    QString m_path;
};
