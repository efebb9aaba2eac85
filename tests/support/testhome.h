#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary home for one test: HOME and the XDG data, config and cache folders point into it,
// so a test never reads or writes a user's files. Restores nothing: each test binary owns its env.
class TestHome
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }
    QString dataDir() const;
    QString configDir() const;
    // Where the conversation store keeps its file in this home.
    QString conversationsPath() const;

    // Whole-file helpers for tests that prepare or inspect a stored file; writing makes the folder.
    static bool writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
};
