#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Which message the pointer is over, from the hover of the rows that draw it: the transcript draws
// a message as several rows, and moving from one of them to the next must not read as leaving the
// message, whatever order the two rows' hover changes come in. A row that goes away stops
// counting. One pointer, so one answer for all windows, with the window it is in.
class MessageHover : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString messageId READ messageId NOTIFY changed)
    Q_PROPERTY(QQuickWindow *window READ window NOTIFY changed)

public:
    using QObject::QObject;

    // The message of the row the pointer entered last of those it is still over; empty if none.
    QString messageId() const { return m_messageId; }
    QQuickWindow *window() const { return m_window; }

    // A row of that message reports that the pointer entered or left it.
    Q_INVOKABLE void setHovered(QQuickItem *row, const QString &messageId, bool hovered);

signals:
    void changed();

private:
    struct Entry
    {
        QPointer<QQuickItem> row;
        QString messageId;
    };

    void forget(const QObject *row);
    void update();

    QList<Entry> m_rows;
    QString m_messageId;
    QPointer<QQuickWindow> m_window;
};
