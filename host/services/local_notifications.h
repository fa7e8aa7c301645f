#pragma once

#include "platform/local_notifications_service.h"

#include <QSet>

// Desktop notifications through org.freedesktop.Notifications on the D-Bus
// session bus. Without a session bus or a notification server every call
// reports the failure.
class LocalNotifications : public LocalNotificationsService
{
    Q_OBJECT
public:
    explicit LocalNotifications(QObject *parent = nullptr);

    void show(const QString &title, const QString &body, Callback done) override;
    void close(uint id) override;

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    bool ensureConnected(QString *error);

    bool m_subscribed = false;
    QSet<uint> m_shown;
};
