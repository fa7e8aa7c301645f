#pragma once

#include "app_global.h"
#include "platform/messaging_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

// Push messages from the server: the device's current push token, telling
// the server about a refreshed one, and showing each message as a bar at
// the top of the window.
class APP_EXPORT PushNotifications : public QObject
{
    Q_OBJECT
public:
    static PushNotifications &instance();

    // Sets up the messaging service; started after the root view is shown
    // and not awaited.
    static void notificationInit();
    static void onMessage(const PushMessage &message);
    static void onMessageBackground(const PushMessage &message);

    static QString currentToken();
    void setCurrentToken(const QString &token);

signals:
    void tokenChanged(const QString &token);

private:
    explicit PushNotifications(QObject *parent = nullptr);
    void subscribe(MessagingService *messaging);
    void tokenRefreshed(const QString &token);

    QString m_token;
    QPointer<MessagingService> m_subscribed;
};
