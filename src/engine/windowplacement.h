#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

// Where a window was last left, kept in the preferences under "windows/<name>.v1", so that it
// opens there again. restored() hands back the stored geometry made to fit: never smaller than
// the window's minimum nor larger than the desktop, and moved so that it lies on the desktop.
// Main thread only.
class WindowPlacement : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit WindowPlacement(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);

    // The stored geometry fitted into `desktop` (whose top left may be anywhere), else `fallback`.
    Q_INVOKABLE QRect restored(const QRect &fallback, const QSize &minimum, const QRect &desktop) const;
    // Remembers the geometry; an empty one is ignored.
    Q_INVOKABLE void remember(const QRect &geometry);

    static QRect fitted(QRect geometry, const QSize &minimum, const QRect &desktop);

signals:
    void nameChanged();

private:
    QString key() const;

    QString m_name;
};
