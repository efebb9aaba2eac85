/*
 * Keeps the chosen colour scheme in the preferences and announces changes. The single instance
 * reads the stored choice once, when first used; setScheme() then updates memory, the preferences
 * and listeners in that order.
 */
#include "appearance.h"

#include <QSettings>

namespace {
const QString key = QStringLiteral("appearance.v1");

// QSettings cannot be copied or moved; returning it like this relies on C++17 building it directly
// in the caller.
QSettings preferences()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}
} // namespace

Appearance::Appearance(QObject *parent)
    : QObject(parent)
{
    const QString stored = preferences().value(key).toString();
    if (stored == QLatin1String("light"))
        m_scheme = light;
    else if (stored == QLatin1String("dark"))
        m_scheme = dark;
}

Appearance &Appearance::instance()
{
    static Appearance appearance;
    return appearance;
}

void Appearance::setScheme(int scheme)
{
    // The range check leaves only light and dark for the last branch below, which stores anything
    // but light as "dark".
    if (scheme < followSystem || scheme > dark || scheme == m_scheme)
        return;
    m_scheme = scheme;
    // Written only when chosen; following the desktop leaves no key behind.
    QSettings settings = preferences();
    if (scheme == followSystem)
        settings.remove(key);
    else
        settings.setValue(key, scheme == light ? QStringLiteral("light") : QStringLiteral("dark"));
    emit schemeChanged();
}

QStringList Appearance::schemeLabels() const
{
    return {tr("Follow the system"), tr("Light"), tr("Dark")};
}
