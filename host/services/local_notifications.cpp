/*
 * Shows desktop notifications by calling the freedesktop notification service over the D-Bus
 * session bus, and reports clicks on them. ensureConnected checks the bus and subscribes once to
 * the server's action and close signals. show sends Notify asynchronously and records the returned
 * id in m_shown. Those recorded ids decide which clicks emit activated and which ids close acts
 * on. An id leaves the set when the server reports it closed or when close is called.
 */
#include "services/local_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifications, "vocaby.notifications")

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

LocalNotifications::LocalNotifications(QObject *parent)
    : LocalNotificationsService(parent)
{}

bool LocalNotifications::ensureConnected(QString *error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *error = QStringLiteral("Desktop notifications are unavailable: no D-Bus session bus (%1)")
                     .arg(bus.lastError().message());
        return false;
    }
    // The flag is set before connecting, so the signals are subscribed at most once, even if a
    // connect call fails.
    if (!m_subscribed) {
        m_subscribed = true;
        // The server sends these signals to every client, so the handlers filter by m_shown.
        bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    }
    return true;
}

void LocalNotifications::show(const QString &title, const QString &body, Callback done)
{
    QString error;
    if (!ensureConnected(&error)) {
        qCWarning(lcNotifications).noquote() << error;
        // Reported through the event queue, so done never runs before show has returned.
        QMetaObject::invokeMethod(
            this,
            [done, error] {
                if (done)
                    done(false, 0, error);
            },
            Qt::QueuedConnection);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vocaby"));
    // Notify arguments in the specification's order: application name, replaces id 0 for a new
    // notification, icon name, summary, body, then actions as key and label pairs. Here the single
    // pair has key "default" with the label "Open", followed by the hints and an expire timeout of
    // -1 for the server's default.
    call << QStringLiteral("Vocaby") << uint(0) << QStringLiteral("vocaby") << title << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);

    // The call is asynchronous with a 5000 ms limit; the watcher belongs to this object and is
    // deleted once the reply arrives.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            const QString error = QStringLiteral("The notification was not shown: ") + reply.error().message();
            qCWarning(lcNotifications).noquote() << error;
            if (done)
                done(false, 0, error);
            return;
        }
        // The returned id is kept so that later clicks and closes can be matched to notifications
        // shown here.
        m_shown.insert(reply.value());
        if (done)
            done(true, reply.value(), QString());
    });
}

void LocalNotifications::close(uint id)
{
    // Ids that were not shown here, or that are already closed, are ignored.
    if (!m_shown.contains(id))
        return;
    QString error;
    if (!ensureConnected(&error))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call, 5000);
    // The id is removed without waiting for the reply to the close call.
    m_shown.remove(id);
}

void LocalNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    // Only the "default" action of a notification shown here emits activated; actions on other
    // programs' notifications are ignored.
    if (m_shown.contains(id) && actionKey == QLatin1String("default"))
        emit activated(id);
}

void LocalNotifications::onClosed(uint id, uint reason)
{
    Q_UNUSED(reason)
    m_shown.remove(id);
}
