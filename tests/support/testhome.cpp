#include "testhome.h"

#include <QDir>
#include <QStandardPaths>

TestHome::TestHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    QStandardPaths::setTestModeEnabled(false);
}

QString TestHome::dataDir() const
{
    return m_dir.path() + QStringLiteral("/data");
}

QString TestHome::configDir() const
{
    return m_dir.path() + QStringLiteral("/config");
}
