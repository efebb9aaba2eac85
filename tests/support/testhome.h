#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh temporary home for one test: HOME and the XDG data and config folders point into it,
// so a test never reads or writes a user's files. Restores nothing: each test binary owns its env.
class TestHome
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }
    QString dataDir() const;
    QString configDir() const;

private:
    QTemporaryDir m_dir;
};
