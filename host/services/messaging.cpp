/*
 * Delivers push messages from a push channel to the application and turns background ones into
 * desktop notifications. attach takes the channel's device token and routes its messages to
 * deliver. While the application is active, deliver emits messageReceived; otherwise it runs the
 * background handler and shows a notification. A click on that notification raises the windows and
 * emits messageOpened with the stored message.
 */
#include "services/messaging.h"

#include "platform/local_notifications_service.h"
#include "services/push_channel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {
// Brings the program's windows to the front, as a click on its notification asks.
void raiseWindows()
{
    // Without a GUI application there are no windows to raise.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Hidden windows are skipped unless they are minimized; a minimized window is restored
        // before it is raised.
        if (!window->isVisible() && window->visibility() != QWindow::Minimized)
            continue;
        if (window->visibility() == QWindow::Minimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
    }
}
} // namespace

Messaging::Messaging(LocalNotificationsService *notifications, QObject *parent)
    : MessagingService(parent)
    , m_notifications(notifications)
{
    // Registers PushMessage as a metatype so it can pass through queued signal connections.
    qRegisterMetaType<PushMessage>();
    if (m_notifications) {
        connect(m_notifications, &LocalNotificationsService::activated, this, [this](uint id) {
            // Only notifications shown by deliver are in m_notified; the entry is erased, so a
            // second click on the same notification does nothing.
            const auto it = m_notified.constFind(id);
            if (it == m_notified.constEnd())
                return;
            const PushMessage message = *it;
            m_notified.erase(it);
            raiseWindows();
            emit messageOpened(message);
        });
    }
}

void Messaging::requestPermission(const PushPermissionRequest &request, std::function<void(Permission)> done)
{
    Q_UNUSED(request)
    // Desktop notifications need no permission on Linux.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done)] {
            if (done)
                done(Permission::Authorized);
        },
        Qt::QueuedConnection);
}

void Messaging::getToken(std::function<void(const QString &)> done)
{
    // Queued, so done runs after getToken has returned; it receives the current token, which stays
    // empty until one is known.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
            if (done)
                done(m_token);
        },
        Qt::QueuedConnection);
}

void Messaging::setBackgroundHandler(std::function<void(const PushMessage &)> handler)
{
    m_backgroundHandler = std::move(handler);
}

void Messaging::setToken(const QString &token)
{
    // A repeated token is ignored; an empty token clears the stored one without emitting
    // tokenRefreshed.
    if (token == m_token)
        return;
    m_token = token;
    if (!token.isEmpty())
        emit tokenRefreshed(token);
}

void Messaging::deliver(const PushMessage &message, bool applicationActive)
{
    if (applicationActive) {
        emit messageReceived(message);
        return;
    }
    // In the background the handler runs first, and a notification is shown only if the message
    // carries one.
    if (m_backgroundHandler)
        m_backgroundHandler(message);
    if (m_notifications && message.hasNotification) {
        // The QPointer makes the callback do nothing if this object was destroyed before the
        // notification server answered.
        QPointer<Messaging> self(this);
        m_notifications->show(message.title, message.body, [self, message](bool ok, uint id, const QString &) {
            if (self && ok)
                self->m_notified.insert(id, message);
        });
    }
}

void Messaging::attach(PushChannel *channel)
{
    // A token that is already set is kept; otherwise the channel's stored device token is used
    // from the start.
    if (m_token.isEmpty())
        m_token = channel->deviceToken();
    connect(channel, &PushChannel::tokenReceived, this, &Messaging::setToken);
    connect(channel, &PushChannel::messageArrived, this,
            [this](const PushMessage &message) { deliver(message, applicationActive()); });
}

bool Messaging::applicationActive()
{
    // Without a GUI application every message counts as arriving while the application is active.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
