/*
 * Keeps a window's geometry in QSettings under a key built from its name, so the name has to be
 * set before restored() or remember() can reach the settings. Geometry is stored as given and
 * fitted only when read back, so a desktop that changed in between is taken into account.
 */
#include "windowplacement.h"

#include <QSettings>
#include <algorithm>

WindowPlacement::WindowPlacement(QObject *parent)
    : QObject(parent)
{ }

void WindowPlacement::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

QString WindowPlacement::key() const
{
    return QStringLiteral("windows/%1.v1").arg(m_name);
}

QRect WindowPlacement::restored(const QRect &fallback, const QSize &minimum, const QRect &desktop) const
{
    if (m_name.isEmpty())
        return fallback;
    const QVariant stored = QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).value(key());
    const QRect geometry = stored.toRect();
    if (!stored.isValid() || geometry.isEmpty())
        return fallback;
    return fitted(geometry, minimum, desktop);
}

void WindowPlacement::remember(const QRect &geometry)
{
    if (m_name.isEmpty() || geometry.isEmpty())
        return;
    QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).setValue(key(), geometry);
}

QRect WindowPlacement::fitted(QRect geometry, const QSize &minimum, const QRect &desktop)
{
    // The minimum outranks the desktop: with a minimum width of 1000 on a desktop 800 wide, the
    // window stays 1000 wide.
    QSize size = geometry.size().expandedTo(minimum);
    if (!desktop.isEmpty())
        size = size.boundedTo(desktop.size().expandedTo(minimum));
    geometry.setSize(size);
    if (desktop.isEmpty())
        return geometry;
    // A window larger than the desktop keeps its top left corner on it.
    const int x = std::max(desktop.left(), std::min(geometry.left(), desktop.right() + 1 - size.width()));
    // QRect::bottom() is top + height - 1, hence the + 1: on a desktop of rows 0 to 1079, a window
    // 400 high at 900 moves up to 680.
    const int y = std::max(desktop.top(), std::min(geometry.top(), desktop.bottom() + 1 - size.height()));
    geometry.moveTo(x, y);
    return geometry;
}
