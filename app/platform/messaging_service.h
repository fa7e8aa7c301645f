#pragma once

#include "app_global.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// One push message as the application reads it.
struct PushMessage
{
    QString messageId;
    QVariantMap data; // e.g. "url": the address to open
    bool hasNotification = false;
    QString title; // of the notification; empty when absent
    QString body;
    QString imageUrl;
};
Q_DECLARE_METATYPE(PushMessage)

// What the application asks to be allowed to show.
struct PushPermissionRequest
{
    bool alert = true;
    bool badge = true;
    bool sound = true;
    bool announcement = false;
    bool carPlay = false;
    bool criticalAlert = false;
    bool provisional = false;
};

// Push messages from the application server. Callbacks run later on the
// event loop, never inside the call that started them.
class APP_EXPORT MessagingService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    enum class Permission { Authorized, Denied, NotDetermined };
    Q_ENUM(Permission)

    // Asks to show notifications; always completes.
    virtual void requestPermission(const PushPermissionRequest &request, std::function<void(Permission)> done) = 0;
    // The device's push token; the empty text when there is none (yet).
    virtual void getToken(std::function<void(const QString &token)> done) = 0;
    // Called for messages that arrive while the window is not active (a
    // desktop notification is shown as well). Replaces the previous handler.
    virtual void setBackgroundHandler(std::function<void(const PushMessage &)> handler) = 0;

signals:
    // The device got a new push token.
    void tokenRefreshed(const QString &token);
    // A message arrived while the window is active.
    void messageReceived(const PushMessage &message);
    // The learner clicked the notification of a message.
    void messageOpened(const PushMessage &message);
};
