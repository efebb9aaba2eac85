#pragma once

#include <QObject>
#include <QStringList>

// Whether the windows follow the desktop's light or dark scheme or keep one of their own, kept
// in the preferences under "appearance.v1" ("light" or "dark"; absent means following the
// desktop). One per process (instance()); every window reads it. Main thread only.
class Appearance : public QObject
{
    Q_OBJECT
    // 0 follows the desktop, 1 is light, 2 is dark: the entries of schemeLabels.
    Q_PROPERTY(int scheme READ scheme WRITE setScheme NOTIFY schemeChanged)
    Q_PROPERTY(QStringList schemeLabels READ schemeLabels CONSTANT)

public:
    enum Scheme { followSystem = 0, light = 1, dark = 2 };
    Q_ENUM(Scheme)

    explicit Appearance(QObject *parent = nullptr);
    static Appearance &instance();

    int scheme() const { return m_scheme; }
    void setScheme(int scheme);
    QStringList schemeLabels() const;

signals:
    void schemeChanged();

private:
    int m_scheme = followSystem;
};
