/*
 * Asks the Secret Service over D-Bus with a single asynchronous call and reduces the answer to one
 * flag for the callback.
 */
#include "lockedsecrets.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>
#include <QTimer>

void LockedSecrets::check(QObject *context, Done done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Deferred by a zero timer so that done never runs inside check, on this path as on the
        // other.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return;
    }
    // SearchItems with no attributes matches every item; its second list holds the locked ones.
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search.setAutoStartService(false);
    // QtDBus must know the map type before it can marshal the empty attribute map.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    search << QVariant::fromValue(QMap<QString, QString>());
    constexpr int timeoutMs = 10000;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(search, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply = *watcher;
        // An error or a timeout makes the reply invalid, which yields false; the validity test
        // must precede reading the second list.
        done(reply.isValid() && !reply.argumentAt<1>().isEmpty());
    });
}
