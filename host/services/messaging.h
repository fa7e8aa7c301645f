#pragma once

#include "platform/messaging_service.h"

class LocalNotificationsService;
class PushChannel;

// Push messages. The device token comes from the push channel of the
// application server; until that channel is connected there is no token and
// getToken yields the empty text. deliver() is the entry point of the channel:
// it routes a message to the foreground signal or, when the window is not
// active, to the background handler and a desktop notification, whose click
// emits messageOpened.
class Messaging : public MessagingService
{
    Q_OBJECT
public:
    explicit Messaging(LocalNotificationsService *notifications, QObject *parent = nullptr);

    void requestPermission(const PushPermissionRequest &request, std::function<void(Permission)> done) override;
    void getToken(std::function<void(const QString &token)> done) override;
    void setBackgroundHandler(std::function<void(const PushMessage &)> handler) override;

    // Takes tokens and messages from the server's push channel; the token it
    // kept from an earlier run is the token until the server sends one.
    void attach(PushChannel *channel);

    // For the push channel: a new token, and one incoming message.
    void setToken(const QString &token);
    void deliver(const PushMessage &message, bool applicationActive);
    // Whether the program's window is the active one.
    static bool applicationActive();

private:
    LocalNotificationsService *m_notifications;
    std::function<void(const PushMessage &)> m_backgroundHandler;
    QString m_token;
    QHash<uint, PushMessage> m_notified;
};
