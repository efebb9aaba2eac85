/*
 * Redirects the process to a temporary folder by setting HOME and the XDG variables when
 * constructed. The paths derive from that folder, and it is deleted with the object.
 */
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TestHome::TestHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    // The search index is kept in the cache folder.
    qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
    // Qt's test mode would use its own fixed folders and ignore the XDG variables set above.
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

QString TestHome::conversationsPath() const
{
    return dataDir() + QStringLiteral("/Orvane/conversations.json");
}

bool TestHome::writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing folders, so opening would fail without this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TestHome::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
