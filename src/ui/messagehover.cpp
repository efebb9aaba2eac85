/*
 * Keeps the hovered rows in the order the pointer entered them and publishes the last one's
 * message and window; each report removes the row's old entry before adding a new one, so a row is
 * listed at most once.
 */
#include "messagehover.h"

void MessageHover::setHovered(QQuickItem *row, const QString &messageId, bool hovered)
{
    if (!row)
        return;
    forget(row);
    if (hovered) {
        m_rows.append({row, messageId});
        connect(row, &QObject::destroyed, this, [this](QObject *gone) {
            forget(gone);
            update();
        });
    }
    update();
}

void MessageHover::forget(const QObject *row)
{
    // Walks backwards so a removal does not shift entries still to be visited; cleared pointers go
    // too.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (!m_rows[i].row || m_rows[i].row == row) {
            if (m_rows[i].row)
                disconnect(m_rows[i].row, &QObject::destroyed, this, nullptr);
            m_rows.removeAt(i);
        }
    }
}

void MessageHover::update()
{
    const Entry *last = m_rows.isEmpty() ? nullptr : &m_rows.last();
    const QString messageId = last ? last->messageId : QString();
    QQuickWindow *window = last && last->row ? last->row->window() : nullptr;
    if (messageId == m_messageId && window == m_window)
        return;
    m_messageId = messageId;
    m_window = window;
    emit changed();
}
